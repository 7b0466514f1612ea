#!/usr/bin/env python3
"""Checks the SBOM beside the packages: valid against the SPDX 2.3 JSON schema; every file of each
zip listed in that zip's package with its SHA-256, and nothing more; each installer's payload the
same files as its zip's folder plus installed-files.txt; each package's SHA-256 that of the file
beside it; every file coming from a component that gives its version, source and licence; every
relationship between elements of the document.

    check_sbom.py SBOM SCHEMA PACKAGE_DIR
"""
import hashlib
import json
import os
import sys
import zipfile

import jsonschema


def main():
    sbom_path, schema_path, package_dir = sys.argv[1:4]
    with open(sbom_path, encoding="utf-8") as source:
        document = json.load(source)
    with open(schema_path, encoding="utf-8") as source:
        schema = json.load(source)
    problems = [f"schema: {'/'.join(map(str, error.absolute_path))}: {error.message}"
                for error in jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker())
                .iter_errors(document)]

    files = {entry["SPDXID"]: entry for entry in document.get("files", [])}
    packages = {entry["SPDXID"]: entry for entry in document.get("packages", [])}
    origin = {}
    for relation in document.get("relationships", []):
        for end in ("spdxElementId", "relatedSpdxElement"):
            if relation[end] not in files and relation[end] not in packages and relation[end] != "SPDXRef-DOCUMENT":
                problems.append(f"relationship to an element that is not there: {relation[end]}")
        if relation["relationshipType"] == "CONTAINS" and relation["relatedSpdxElement"] in files:
            origin[relation["relatedSpdxElement"]] = relation["spdxElementId"]

    def sha256(entry):
        return next(c["checksumValue"] for c in entry["checksums"] if c["algorithm"] == "SHA256")

    listed = {}
    for package in packages.values():
        name = package.get("packageFileName")
        if not name:
            continue
        path = os.path.join(package_dir, name)
        if not os.path.exists(path):
            problems.append(f"{name}: in the SBOM but not beside it")
            continue
        with open(path, "rb") as artefact:
            if hashlib.sha256(artefact.read()).hexdigest() != sha256(package):
                problems.append(f"{name}: its SHA-256 differs from the SBOM's")
        listed[name] = {files[i]["fileName"]: sha256(files[i]) for i in package.get("hasFiles", [])}
        for file_id in package.get("hasFiles", []):
            component = packages.get(origin.get(file_id))
            if not component or not component.get("versionInfo") or not component.get("sourceInfo") \
                    or not component.get("licenseConcluded"):
                problems.append(f"{name}: {files[file_id]['fileName']} comes from no component with a "
                                "version, a source and a licence")

    zips = sorted(name for name in os.listdir(package_dir) if name.endswith(".zip"))
    if len(zips) != 2:
        problems.append(f"not two zips beside the SBOM: {zips}")
    for name in zips:
        with zipfile.ZipFile(os.path.join(package_dir, name)) as archive:
            shipped = {"./" + info.filename: hashlib.sha256(archive.read(info)).hexdigest()
                       for info in archive.infolist() if not info.is_dir()}
        sbom = listed.get(name, {})
        for path, digest in sorted(shipped.items()):
            if path not in sbom:
                problems.append(f"{name}: {path} is not in the SBOM")
            elif sbom[path] != digest:
                problems.append(f"{name}: {path} has another SHA-256 in the SBOM")
        for path in sorted(set(sbom) - set(shipped)):
            problems.append(f"{name}: the SBOM lists {path}, which the zip does not hold")
        setup = name.replace("-windows-x64", "").replace(".zip", "-setup.exe")
        folder = "./" + name[:-len(".zip")] + "/"
        expected = {"./" + path[len(folder):]: digest for path, digest in shipped.items()}
        payload = {path: digest for path, digest in listed.get(setup, {}).items() if path != "./installed-files.txt"}
        if payload != expected:
            problems.append(f"{setup}: its payload in the SBOM is not the files of {name}: "
                            f"{sorted(set(payload.items()) ^ set(expected.items()))}")

    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"SBOM: valid SPDX 2.3; {sum(len(v) for v in listed.values())} files in {len(listed)} packages, "
          "every zipped file with its SHA-256")


if __name__ == "__main__":
    main()
