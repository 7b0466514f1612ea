#!/usr/bin/env python3
"""Writes the SPDX 2.3 document of the Windows packages: every file of each zip (read from the zip)
and of each installer's payload (the staged folder and its installed-files.txt), with its SHA-1 and
SHA-256 and the component it comes from; each component with its version, source and licence
(components.json); the relationships between them. The same packages give the same document: its
time is SOURCE_DATE_EPOCH (else the commit's time) and its namespace is derived from its content.

    make_sbom.py --version 0.1.8 --package-dir DIR --name veltrano-0.1.8-windows-x64
                 --installer SETUP.exe=STAGED_FOLDER=INSTALLED_FILES_TXT (twice)
                 --components components.json --sdk SDK_DIR --source-dir SOURCE_DIR
                 --namespace-base https://host/spdx --found Qt6=6.8.2 ... --out FILE
"""
import argparse
import hashlib
import json
import os
import re
import subprocess
import sys
import time
import zipfile


def fail(message):
    sys.exit(f"make_sbom.py: {message}")


def digests(data):
    return [{"algorithm": "SHA1", "checksumValue": hashlib.sha1(data).hexdigest()},
            {"algorithm": "SHA256", "checksumValue": hashlib.sha256(data).hexdigest()}]


def spdx_id(text):
    return re.sub(r"[^A-Za-z0-9.-]", "-", text)


def git(source_dir, *args):
    try:
        return subprocess.run(["git", "-C", source_dir, *args], check=True, capture_output=True,
                              text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return None


def epoch(source_dir):
    value = os.environ.get("SOURCE_DATE_EPOCH") or git(source_dir, "log", "-1", "--format=%ct")
    if not value or not value.isdigit():
        fail("no time: set SOURCE_DATE_EPOCH, or build from a git checkout")
    return int(value)


def zip_payload(path):
    """The files of a zip as (path inside the package folder, bytes), the folder's name dropped."""
    with zipfile.ZipFile(path) as archive:
        return [(info.filename.split("/", 1)[1], archive.read(info))
                for info in archive.infolist() if not info.is_dir()]


def folder_payload(folder, extra):
    found = []
    for root, _, names in os.walk(folder):
        for name in names:
            full = os.path.join(root, name)
            found.append((os.path.relpath(full, folder).replace(os.sep, "/"), full))
    found.append((os.path.basename(extra), extra))
    payload = []
    for relative, full in sorted(found, key=lambda item: item[0].encode("utf-8")):
        with open(full, "rb") as source:
            payload.append((relative, source.read()))
    return payload


def check_components(spec, args):
    with open(os.path.join(args.sdk, ".unpacked")) as marker:
        sdk = marker.read().strip()
    if sdk != spec["sdk"]:
        fail(f"components.json describes the SDK {spec['sdk']}, the build uses {sdk}: update it")
    found = dict(item.split("=", 1) for item in args.found)
    for component in spec["components"]:
        if "version_of" in component and found.get(component["version_of"]) != component["version"]:
            fail(f"{component['id']} is {component['version']} in components.json, "
                 f"the build found {component['version_of']} {found.get(component['version_of'])}")
        if "version_in" in component:
            with open(os.path.join(args.source_dir, component["version_in"])) as notes:
                stated = re.search(r"Version:\s*(\S+)", notes.read())
            if not stated or stated.group(1) != component["version"]:
                fail(f"{component['id']} is {component['version']} in components.json, "
                     f"{component['version_in']} says otherwise")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--version", "--package-dir", "--name", "--components", "--sdk", "--source-dir",
                   "--namespace-base", "--out"):
        parser.add_argument(option, required=True)
    parser.add_argument("--installer", action="append", default=[])
    parser.add_argument("--found", action="append", default=[])
    args = parser.parse_args()

    with open(args.components, encoding="utf-8") as source:
        spec = json.load(source)
    check_components(spec, args)
    components = {component["id"]: component for component in spec["components"]}
    owner = {path: component["id"] for component in spec["components"] for path in component["files"]}
    client = spec["client"]
    commit = git(args.source_dir, "rev-parse", "HEAD")

    artefacts = []
    for flavour in ("", "-demo"):
        name = f"{args.name}{flavour}.zip"
        artefacts.append((name, "ARCHIVE", f"./{args.name}{flavour}/",
                          zip_payload(os.path.join(args.package_dir, name))))
    for installer in args.installer:
        setup, folder, listed = installer.split("=")
        artefacts.append((os.path.basename(setup), "INSTALL", "./", folder_payload(folder, listed)))

    packages, files, relationships = [], [], []
    for name, purpose, prefix, payload in artefacts:
        package_id = f"SPDXRef-Package-{spdx_id(name)}"
        with open(os.path.join(args.package_dir, name), "rb") as artefact:
            artefact_digest = hashlib.sha256(artefact.read()).hexdigest()
        file_ids, sha1s = [], []
        for path, data in payload:
            if path not in owner:
                fail(f"{name} holds {path}, which no component in components.json lists")
            component = components[owner[path]]
            file_id = f"SPDXRef-File-{spdx_id(name)}-{spdx_id(path)}"
            checksums = digests(data)
            sha1s.append(checksums[0]["checksumValue"])
            files.append({
                "SPDXID": file_id,
                "fileName": prefix + path,
                "checksums": checksums,
                "licenseConcluded": component["license_concluded"],
                "copyrightText": component["copyright"],
                "comment": f"From {component['name']}" + (f" {component['version']}" if "version" in component else ""),
            })
            file_ids.append(file_id)
            relationships.append({"spdxElementId": f"SPDXRef-Package-{component['id']}",
                                  "relationshipType": "CONTAINS", "relatedSpdxElement": file_id})
        comment = ("Unpacks into the folder " + prefix[2:-1]) if purpose == "ARCHIVE" else (
            "Per-user NSIS installer; it also writes uninstall.exe into the folder it installs to")
        packages.append({
            "SPDXID": package_id,
            "name": name,
            "versionInfo": args.version,
            "packageFileName": name,
            "supplier": "Organization: VELTRANO",
            "downloadLocation": "NOASSERTION",
            "filesAnalyzed": True,
            "packageVerificationCode": {
                "packageVerificationCodeValue": hashlib.sha1("".join(sorted(sha1s)).encode()).hexdigest()},
            "checksums": [{"algorithm": "SHA256", "checksumValue": artefact_digest}],
            "licenseConcluded": "NOASSERTION",
            "licenseDeclared": "NOASSERTION",
            "copyrightText": "NOASSERTION",
            "primaryPackagePurpose": purpose,
            "comment": comment,
            "hasFiles": file_ids,
        })
        relationships.insert(0, {"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
                                 "relatedSpdxElement": package_id})
        relationships.append({"spdxElementId": package_id, "relationshipType": "CONTAINS",
                              "relatedSpdxElement": f"SPDXRef-Package-{client}"})

    for component in spec["components"]:
        version = args.version if component["id"] == client else component["version"]
        entry = {
            "SPDXID": f"SPDXRef-Package-{component['id']}",
            "name": component["name"],
            "versionInfo": version,
            "supplier": component["supplier"],
            "downloadLocation": component["download"],
            "filesAnalyzed": False,
            "licenseConcluded": component["license_concluded"],
            "licenseDeclared": component["license_declared"],
            "copyrightText": component["copyright"],
        }
        if component["id"] == client:
            entry["sourceInfo"] = f"Built from this repository at commit {commit}" if commit else \
                "Built from this repository's sources"
        else:
            entry["sourceInfo"] = component["source"]
        if "purl" in component:
            entry["externalRefs"] = [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                                      "referenceLocator": component["purl"]}]
        if "comment" in component:
            entry["comment"] = component["comment"]
        packages.append(entry)
        for kind in ("contains", "depends_on"):
            for other in component.get(kind, []):
                relationships.append({"spdxElementId": entry["SPDXID"], "relationshipType": kind.upper(),
                                      "relatedSpdxElement": f"SPDXRef-Package-{other}"})

    created = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(epoch(args.source_dir)))
    document = {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": f"veltrano-{args.version}",
        "documentNamespace": "",
        "creationInfo": {
            "created": created,
            "creators": [f"Tool: veltrano-make_sbom-{args.version}", "Organization: VELTRANO"],
            "comment": "The Windows packages of the VELTRANO client: both zips and both installers.",
        },
        "packages": packages,
        "files": files,
        "relationships": relationships,
    }
    content = hashlib.sha256(json.dumps(document, sort_keys=True).encode("utf-8")).hexdigest()
    document["documentNamespace"] = f"{args.namespace_base}/veltrano-{args.version}-{content}"
    with open(args.out + ".part", "w", encoding="utf-8") as out:
        json.dump(document, out, indent=2, ensure_ascii=False)
        out.write("\n")
    os.replace(args.out + ".part", args.out)


if __name__ == "__main__":
    main()
