#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into OUT/<target>/.

The seeds are the demo's files of each kind plus made-up files whose lines are longer than
the readers' 127-byte pieces (in CR LF, LF-only and CR-only form, with Shift-JIS letters that
straddle a piece's end, and with a Ctrl-Z), so that the fuzzer starts past that length.
"""
import pathlib
import sys

DEMO = pathlib.Path(__file__).resolve().parent.parent / "examples" / "demo" / "V"
LENGTHS = (126, 127, 128, 200, 254, 255, 256, 400, 1000)
KANJI = "日本語".encode("cp932")  # two bytes a letter


def long_text(length, fill=b"x"):
    """A line of exactly `length` bytes, with two-byte letters around every 127th byte."""
    line = bytearray(fill * length)
    for cut in range(125, length - 2, 127):
        line[cut:cut + 2] = KANJI[:2]
    return bytes(line[:length])


def with_ends(lines, end):
    return b"".join(line + end for line in lines)


def long_line_variants(make_lines):
    """The same lines with CR LF, LF and CR line ends, plus a CR LF file cut by a Ctrl-Z."""
    lines = make_lines()
    crlf = with_ends(lines, b"\r\n")
    return {
        "crlf": crlf,
        "lf": with_ends(lines, b"\n"),
        "cr": with_ends(lines, b"\r"),
        "ctrlz": crlf[: len(crlf) // 2] + b"\x1a" + crlf[len(crlf) // 2:],
    }


def message_lines():
    lines = []
    for n in LENGTHS:
        lines += [b"SUB:" + long_text(n - 4), long_text(n), b"", b"/POST"]
    return lines


def script_lines():
    lines = [b"CRT:OFF", b"*" + long_text(300, b"-")]
    for n in LENGTHS:
        lines += [b"FORUM:FSTAR", b"*/" + long_text(n - 2), b"\tMES:" + long_text(n - 5), b"\t@:WRI"]
    lines += [b"MAIL", b"\t" + long_text(500)]
    return lines


def table_lines():
    lines = [b"* " + long_text(300)]
    for key, n in zip(b"ABCDEGRS", LENGTHS):
        lines.append(b" " + bytes([key]) + b"$ = C:\\V\\" + long_text(n))
    return lines


def settings_lines():
    return [b"[FILE]", b"TABLE=C:\\V\\" + long_text(300), b"[EDIT]", b"LEN=72",
            b"[DRIVES]", b"C=/tmp/" + long_text(200), b"[" + long_text(150) + b"]", b"K=" + long_text(1000)]


def upload_lines():
    lines = []
    for n in LENGTHS:
        lines += [b"LIB:3", b"DATA:" + long_text(n - 5), b"FILE:A.LZH", b"TYPE:BIN", b"KEY:" + long_text(n - 4),
                  b"NOTE:A.DOC"]
    return lines + [b"LIB:4", b"DATA:cut"]


def notes_lines():
    tags = ["【名　　称】", "【ソ フ ト名】", "【検索キー】", "【検索  キー】"]
    return [tag.encode("cp932") + "　 ".encode("cp932") + long_text(n) for tag in tags for n in LENGTHS]


def title_lines():
    lines = [b"No.  Name     Size", b""]
    for i, n in enumerate(LENGTHS, 1):
        lines.append(b"%4d  NAME%02d.LZH %8d " % (i, i, n * 100) + long_text(n))
    return lines


def destination_lines():
    return [b"%-20s" % b"ABC01234" + long_text(n) for n in LENGTHS] + [long_text(300)]


def szdd(data):
    """The bytes in the DOS LZ format (SZDD), every byte a literal."""
    out = bytearray(b"SZDD\x88\xf0\x27\x33A\x00" + len(data).to_bytes(4, "little"))
    for at in range(0, len(data), 8):
        out += b"\xff" + data[at:at + 8]
    return bytes(out)


def check_inputs():
    script = (DEMO / "DEMO.DAT").read_bytes()
    script += b"\r\n*---\r\nFORUM:FSTAR\r\nMAIL\r\nBBS\r\n*END\r\n"
    return {name: script + b"\0" + data for name, data in long_line_variants(message_lines).items()}


def demo_files(*patterns):
    return {f"demo-{p.name}": p.read_bytes() for pattern in patterns for p in sorted(DEMO.glob(pattern))}


TARGETS = {
    "fuzz_chunk_reader": lambda: {**demo_files("FORUM/*", "LIST/*.MES"), **long_line_variants(message_lines)},
    "fuzz_message_file": lambda: {**demo_files("FORUM/*", "MAIL/*", "PATIO/*"), **long_line_variants(message_lines)},
    "fuzz_script_load": lambda: {**demo_files("DEMO.DAT"), **long_line_variants(script_lines)},
    "fuzz_table_file": lambda: {**demo_files("DEMO.TBL"), **long_line_variants(table_lines)},
    "fuzz_settings_file": lambda: long_line_variants(settings_lines),
    "fuzz_upload_list": lambda: {**demo_files("FORUM/*.UPL"), **long_line_variants(upload_lines)},
    "fuzz_notes_file": lambda: {**demo_files("FORUM/*.DOC"), **long_line_variants(notes_lines)},
    "fuzz_title_file": lambda: {**demo_files("SCAN/*"), **long_line_variants(title_lines)},
    "fuzz_lz_copy": lambda: {**demo_files("FORUM/*.DOC"), "szdd": szdd(with_ends(message_lines(), b"\r\n"))},
    "fuzz_bbs_board": lambda: {**demo_files("PATIO/BBS.*"), **long_line_variants(message_lines)},
    "fuzz_destination_list": lambda: {**demo_files("LIST/MAIL.MES"), **long_line_variants(destination_lines)},
    "fuzz_check": check_inputs,
}


def main():
    out = pathlib.Path(sys.argv[1])
    for target, make in TARGETS.items():
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in make().items():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
