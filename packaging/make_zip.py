#!/usr/bin/env python3
"""Zips a folder the same way every time: entries in byte order of their paths, each with the given
time (UTC), fixed permissions and no extra fields, so that neither the file system, the user, the
umask, the time zone nor the time of the build reaches the archive.

    make_zip.py FOLDER ZIP EPOCH

The archive holds the folder itself with everything below it.
"""
import os
import sys
import time
import zipfile


def entries(folder):
    parent = os.path.dirname(os.path.abspath(folder))
    found = []
    for root, dirs, files in os.walk(folder):
        found.append(os.path.relpath(root, parent) + "/")
        found.extend(os.path.relpath(os.path.join(root, name), parent) for name in files)
    return parent, sorted(found, key=lambda path: path.encode("utf-8"))


def main():
    folder, out, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    # A zip time is a local date from 1980 to 2107 with even seconds; it is written as UTC.
    stamp = time.gmtime(min(max(epoch, 315532800), 4354819198))[:6]
    parent, paths = entries(folder)
    with zipfile.ZipFile(out + ".part", "w") as archive:
        for path in paths:
            info = zipfile.ZipInfo(path, stamp)
            info.create_system = 3  # Unix, so that the permissions below are read
            if path.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            executable = path.lower().endswith((".exe", ".dll"))
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(parent, path), "rb") as source:
                archive.writestr(info, source.read())
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main()
