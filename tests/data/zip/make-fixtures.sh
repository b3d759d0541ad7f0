#!/bin/sh
# Remakes the ZIP test archives of this folder with Info-ZIP zip 3.0 and
# Python's zipfile (the cases zip cannot write). Run it from anywhere; the
# archives are written beside this script.
set -eu
out=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=UTC

cd "$work"
printf 'Read me first\n' > README.TXT
mkdir docs
head -c 1234 /dev/zero | tr '\0' 'g' > docs/guide.txt
: > empty.dat
printf 'upper\n' > A.TXT
printf 'lower case\n' > a.txt
printf 'hello\n' > café.txt
printf 'x' > "$(printf 'esc\033[31mred.txt')"
printf 'yy' > "$(printf 'line\nbreak.txt')"
printf 'zzz' > "$(printf 'tab\there.txt')"
touch -d '2024-01-01 12:00' ./* docs/guide.txt docs
printf '#!/bin/sh\n# Self-extracting archive: the ZIP archive follows this script.\nexec unzip -o "$0" "$@"\n' > stub.sh

rm -f "$out"/*.zip
zip -q "$out/three.zip" README.TXT docs/guide.txt empty.dat
zip -q -r "$out/folders.zip" docs
cp "$out/three.zip" "$out/comment.zip"
printf 'An archive comment that follows the end record.\n' | zip -q -z "$out/comment.zip"
zip -q - README.TXT docs/guide.txt empty.dat | cat > "$out/streamed.zip"
zip -q -fz "$out/zip64.zip" README.TXT docs/guide.txt empty.dat
zip -q "$out/case.zip" A.TXT a.txt
zip -q "$out/unixnames.zip" café.txt
zip -q "$out/controls.zip" "$(printf 'esc\033[31mred.txt')" "$(printf 'line\nbreak.txt')" \
    "$(printf 'tab\there.txt')"
cat stub.sh "$out/three.zip" > "$out/sfx-prepended.zip"
cp "$out/sfx-prepended.zip" "$out/sfx-adjusted.zip"
zip -q -A "$out/sfx-adjusted.zip"
cat stub.sh "$out/zip64.zip" > "$out/sfx-zip64.zip"
head -c 470 "$out/three.zip" > "$out/truncated.zip"
: > "$out/zero.zip"
printf 'This is a text file, not a ZIP archive.\nIt only has the extension.\n' > "$out/text.zip"

python3 - "$out" <<'PYTHON'
import sys, warnings, zipfile

out = sys.argv[1]
STAMP = (2024, 1, 1, 12, 0, 0)

def member(name, system=3):
    info = zipfile.ZipInfo(name, STAMP)
    info.create_system = system
    return info

def write(path, members, patches=()):
    with zipfile.ZipFile(path, "w") as archive:
        for info, data in members:
            archive.writestr(info, data)
    # zipfile writes only ASCII or flagged UTF-8 names: raw bytes go in by
    # replacing same-length placeholders in the local and central headers.
    raw = open(path, "rb").read()
    for placeholder, name in patches:
        assert len(placeholder) == len(name) and raw.count(placeholder) == 2
        raw = raw.replace(placeholder, name)
    open(path, "wb").write(raw)

zipfile.ZipFile(f"{out}/empty.zip", "w").close()

# Names in code page 437 from an MS-DOS host, without the UTF-8 flag. The
# fourth one's bytes happen to be valid UTF-8 too; the last one holds every
# byte from 0x80 to 0xFF.
write(f"{out}/cp437.zip",
      [(member("@ber.txt", 0), b"1"), (member("caf@.txt", 0), b"22"),
       (member("@@@.txt", 0), b"333"), (member("@@t@@.txt", 0), b"4444"),
       (member("#" * 128, 0), b"55555")],
      [(b"@ber.txt", b"\x81ber.txt"), (b"caf@.txt", b"caf\x82.txt"),
       (b"@@@.txt", b"\xc9\xcd\xbb.txt"), (b"@@t@@.txt", b"\xc3\xa9t\xc3\xa9.txt"),
       (b"#" * 128, bytes(range(0x80, 0x100)))])

# Flagged UTF-8 names; the last one is flagged but holds bytes that are not
# UTF-8 (0x9B is the 8-bit control sequence introducer).
write(f"{out}/utf8.zip",
      [(member("naïve.txt"), b"1"), (member("日本語.txt"), b"22"),
       (member("badé.txt"), b"333")],
      [("badé.txt".encode(), b"bad\xff\x9b.txt")])

with warnings.catch_warnings():
    warnings.simplefilter("ignore")  # zipfile warns of the duplicate name
    write(f"{out}/duplicates.zip",
          [(member("same.txt"), b"abc"), (member("other.txt"), b"12345"),
           (member("same.txt"), b"abcdefg"), (member("other.txt"), b"12"),
           (member("same.txt"), b"a")])

write(f"{out}/longname.zip", [(member("long/" + "n" * 995 + ".txt"), b"long")])
PYTHON
