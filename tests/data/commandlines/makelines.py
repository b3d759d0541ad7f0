#!/usr/bin/env python3
"""Writes the seeds of the command-line fuzzer: lines the session writes for
the front-ends (what the shell itself takes, redirections and pipes, left
out), split into words by bash with a typed password in the session's
variable, one file a line, each word ended by a NUL byte. Run it in this
folder."""

import os
import subprocess

LINES = {
    "pkzip-add": "pkzip -r -P  /data/A.ZIP @/run/k/~qorinc1.tmp",
    "pkzip-add-all": "pkzip -es -u -k -t010192 -r -P '-$A' -b/tmp -z -c -m  /data/A.ZIP @/run/k/~qorinc1.tmp",
    "pkzip-move": "pkzip -r -P -m  /data/A.ZIP -m @/run/k/~qorinc2.tmp",
    "pkzip-dash-archive": "pkzip -r -P  ./-rf.zip @/run/k/~qorinc1.tmp",
    "pkzip-quoted": "pkzip -r -P '-b/var/my tmp'  'it'\\''s.zip' @/run/k/~qorinc1.tmp",
    "pkzip-delete": "pkzip -d '/data/my old.zip' @/run/k/~qorinc1.tmp ",
    "pkzip-list": "pkzip -vcrd /data/A.ZIP",
    "pkzip-comment": "pkzip -z -c /data/A.ZIP",
    "pkunzip-extract": "pkunzip -n -d  /data/A.ZIP @/run/k/~qorinc1.tmp",
    "pkunzip-all": "pkunzip -s\"$KESTRA_PASSWORD_1\" -p1 -f -d '-$' -o  /data/A.ZIP @/run/k/~qorinc1.tmp",
    "pkunzip-view": "pkunzip -cm  ./-v.zip a.txt '-x' 'sub/*'",
    "pkunzip-test": "pkunzip -t /data/A.ZIP",
    "lha-add": "lha_e a /r1  /x1 /l2  /data/A.LZH ",
    "lha-add-work": "lha_e a '/w/var/tmp/lha work' /t /z1  /data/A.LZH ",
    "lha-move": "lha_e m /c /r1 /data/A.LZH",
    "lha-extract": "lha_e e /x1 /l2 /m1 /c1  A.LZH ",
    "lha-list": "lha_e v A.LZH",
    "zoo-add": "zoo aunI:PM  /data/A.ZOO ",
    "zoo-extract": "zoo xS A.ZOO 'my notes.txt' ./-rf 'it'\\''s' '$HOME' ",
    "zoo-show": "zoo xSp /data/A.ZOO",
    "zoo-delete": "zoo DPI /data/A.ZOO ",
    "zoo-comment": "zoo -comment /data/A.ZOO",
    "pak-add": "pak A /WP /R /H /L /I /PATH  /data/A.PAK @/run/k/~qorinc1.tmp",
    "pak-add-work": "pak A /WP '/T=/var/my tmp'  /data/A.PAK @/run/k/~qorinc1.tmp",
    "pak-extract": "pak E /WA /PATH /M /G=\"$KESTRA_PASSWORD_1\" /data/A.PAK '*'",
    "pak-move": "pak m A /WP  /data/A.PAK @/run/k/~qorinc1.tmp",
    "pak-list": "pak V /R A.PAK",
}

ENVIRONMENT = dict(os.environ, KESTRA_PASSWORD_1="pass word")

for name, line in LINES.items():
    words = subprocess.run(["bash", "-c", "printf '%s\\0' " + line], env=ENVIRONMENT,
                           check=True, capture_output=True).stdout
    with open(name + ".args", "wb") as seed:
        seed.write(words)
