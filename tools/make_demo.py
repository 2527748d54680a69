#!/usr/bin/env python3
"""Writes the demo data of examples/demo (an invented Velkarin world) and the script that
a save of it must give (tests/app/demo_expected/DEMO.DAT): Shift-JIS text with CR LF."""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DEMO = os.path.join(ROOT, "examples", "demo")
EXPECTED = os.path.join(ROOT, "tests", "app", "demo_expected")


def write(base, path, lines):
    full = os.path.join(base, *path.split("/"))
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))


def title_line(number, name, date, size, title):
    # Number from offset 0, download flag at 4, mark at 5, the name in the 9 columns from 6,
    # date YY/MM/DD at 15, size from 23: a longer name would push the size out of its place.
    assert len(name) <= 9, name
    return f"{number:4d}  {name:<9}{date}{size:8d} {title}"


TABLE = [
    "* Velkarin table file of the demo ID DEMO",
    " A$ = C:\\V\\",
    " B$ = C:\\V\\SCAN\\No.2",
    " C$ = C:\\V\\MAIL\\",
    " D$ = C:\\V\\FORUM\\",
    " E$ = C:\\V\\PATIO\\",
    " F$ = 9600",
    "* DAY WEEK 仮置きデータ",
    " G$ = 月火水木金土日",
    " R$ = C:\\V\\LIST\\",
    " S$ = DONT:ERR:FIN",
]

HEADER = ["CRT:OFF", "SCADATE:999"]
FOOTER = ["MCHK", "WEEK:月:3", "\tBILL", "WEEK:OFF", "CRT:ON", "LCUT:FIN"]

SCRIPT = HEADER + [
    "*---------------------------------------------",
    "MODE:CTRL:ON MENU:OFF PAGE:ON READ:P",
    "@:TIME",
    "NEW",
    "\tNEW:5",
    "* patrol of the Velkarin demo service",
    "SPEED:FAST",
    "",
    "*-------",
    "**TT:FORUM:MAIL",
    "***/個人メール",
    "**\t@:WRI",
    "*-------",
    "BBS",
    "*/ＢＢＳ",
    "\tSCANEW:1",
    "\tSCA:2",
    "\t@:WRI",
    "*-------",
    "HP:HSORA:KUMO7",
    "*/ＨＰ そらの庭",
    "\tOPME:1",
    "\tTITLNEW",
    "\tGUE",
    "*-------",
    "PATIO:PNIJI:NIJI3",
    "*/ＰＡＴＩＯ 虹の広場",
    "\tRC:1:5",
    "\tRTN:1",
    "\tMRE",
    "*-------",
    "FORUM:FSTAR",
    "*/星の会議室フォーラム",
    "\tP@:960225/7:MES",
    "\tANN",
    "\tRC:3",
    "\tRTN:2",
    "\tMDN:4:BPL",
    "\tP@:960225/14:LIB",
    "\t^@:SCA:1:960220",
    "\tDOW:1:2,3",
    "\t@:WRI",
    "*-------",
    "T:FORUM:FMOON",
    "*/月の図書館フォーラム",
    "\tP@:960226/7:MES",
    "\tP@:960226/7:LIB",
    "\tBUL",
    "\tSCA:T1-2",
    "* ask for the title lists of libraries 1 and 2",
    "*-------",
    "***WEEK:月金:3",
    "**TT:FKAZE",
    "***/風の工房フォーラム",
    "**\tP@:960220/7:MES",
    "**\tP@:960220/7:LIB",
    "**\tRD:12",
    "***WEEK:OUT",
    "*-------",
    "WEEK:火木:3",
    "FHANA",
    "*/花の談話室フォーラム",
    "\tP@:960227/7:MES",
    "\tP@:960227/7:LIB",
    "\tRC:10",
    "\tPLAY:LOUD",
    "WEEK:OUT",
    "*END----",
] + FOOTER

# What a save of the unchanged script writes: the body in the program's own layout, the
# entries grouped by kind (MAIL, BBS, HP, PATIO, forums), the send lines made anew from the
# prepared files, the scan request turned into scan lines, the dropped lines gone.
SAVED = HEADER + [
    "*-------",
    "MODE:CTRL:ON MENU:OFF PAGE:ON READ:P",
    "@:TIME",
    "NEW",
    "\tNEW:5",
    "*-------",
    "**TT:FORUM:MAIL",
    "***/個人メール",
    "*-------",
    "BBS",
    "*/ＢＢＳ",
    "\tSCANEW:1",
    "\tSCA:2",
    "\t@:WRI",
    "*-------",
    "HP:HSORA:KUMO7",
    "*/ＨＰ そらの庭",
    "\tOPME:1",
    "\tTITLNEW",
    "\tGUE",
    "\t@:WRI:KUMO7.NEW",
    "*-------",
    "PATIO:PNIJI:NIJI3",
    "*/ＰＡＴＩＯ 虹の広場",
    "\tRC:1:5",
    "\tRTN:1",
    "\tMRE",
    "\t@:WRI:NIJI3.NEW",
    "*-------",
    "FSTAR",
    "*/星の会議室フォーラム",
    "\tP@:960225/7:MES",
    "\tANN",
    "\tRC:3",
    "\tRTN:2",
    "\tMDN:4:BPL",
    "\tP@:960225/14:LIB",
    "\t^@:SCA:1:960220",
    "\tDOW:1:2,3",
    "\t@:WRI",
    "*-------",
    "T:FMOON",
    "*/月の図書館フォーラム",
    "\tP@:960226/7:MES",
    "\tBUL",
    "\tP@:960226/7:LIB",
    "\t^@:SCA:1:960224",
    "\t^@:SCA:2:999",
    "\t@:WRI",
    "*-------",
    "***WEEK:月金:3",
    "**TT:FKAZE",
    "***/風の工房フォーラム",
    "**\tP@:960220/7:MES",
    "**\tRD:12",
    "**\tP@:960220/7:LIB",
    "***WEEK:OUT",
    "*-------",
    "WEEK:火木:3",
    "FHANA",
    "*/花の談話室フォーラム",
    "\tP@:960227/7:MES",
    "\tRC:10",
    "\tP@:960227/7:LIB",
    "WEEK:OUT",
    "*END----",
] + FOOTER

ROOMS = {
    "FSTAR": [("ようこそ", 3), ("星空の話題", 12), ("観測記録", 0)],
    "FMOON": [("新刊案内", 5), ("読書会", 1)],
    "FKAZE": [("工作室", 0)],
    "FHANA": [("おしゃべり", 27), ("季節の便り", 2)],
}
LIBRARIES = {
    "FSTAR": [("星図データ", 24), ("観測ツール", 8)],
    "FMOON": [("古文書", 40), ("朗読", 6)],
    "FKAZE": [("設計図", 3)],
    "FHANA": [("写真", 15)],
}


def list_files(base):
    for forum, rooms in ROOMS.items():
        # Velkarin ends the room list with a rule line, which also ends the room section.
        write(base, f"V/LIST/{forum}.MES",
              ["番号 会議室名               未読"] + [f"{i:3d} {name:<20}{count:5d}" for i, (name, count) in enumerate(rooms, 1)]
              + ["-" * 34])
        write(base, f"V/LIST/{forum}.LIB",
              ["番号 ライブラリ名           登録済"]
              + [f"{i:3d} {name:<20}{count:5d}" for i, (name, count) in enumerate(LIBRARIES[forum], 1)])
    write(base, "V/LIST/MAIL.MES", [destination("KVB55120", "星の会 ユキ"), destination("KVA01234", "ミナト"),
                                    destination("KVN-2026-0042-7788-12345", "北の観測所"), destination("kva00777", "")])


def destination(number, note):
    # The number padded to 20 bytes, or followed by one space when it is longer.
    padded = number.ljust(20) if len(number.encode("cp932")) < 20 else number + " "
    return padded + note


STAR_TITLES = [
    (f"{stem}.LZH", f"96/0{1 + i % 2}/{1 + i % 28:02d}", 2048 + 1531 * i, title)
    for i, (stem, title) in enumerate([
        ("ORION", "オリオン座の星図"), ("LYRA", "こと座と織女星"), ("CYGNS", "白鳥座の見どころ"),
        ("SCORP", "さそり座の赤い星"), ("LEO", "しし座流星群の記録"), ("URSA", "北斗七星の探し方"),
        ("CASSI", "カシオペヤ座の形"), ("TAURS", "すばるの写真"), ("GEMIN", "ふたご座の兄弟星"),
        ("MOON1", "月面の地名一覧"), ("MOON2", "月齢カレンダー"), ("SUN", "黒点の観察方法"),
        ("MARS", "火星の大接近"), ("JUPIT", "木星の縞模様"), ("SATRN", "土星の環の傾き"),
        ("COMET", "彗星の見つけ方"), ("METEO", "流星の数え方"), ("ECLIP", "日食の予報"),
        ("GALAX", "銀河の分類"), ("NEBUL", "散光星雲の写真"), ("CLUST", "散開星団の一覧"),
        ("DOUBL", "二重星の観察"), ("VARST", "変光星の光度曲線"), ("LENS", "接眼レンズの選び方"),
        ("MOUNT", "赤道儀の組み立て"), ("PHOTO", "星野写真の撮り方"), ("DARK", "暗い空の探し方"),
        ("CHART", "星図の読み方 入門"), ("SOFT", "星図表示ソフト 第二版"), ("NEWS", "天文ニュース 三月号"),
    ])
]


def title_files(base):
    write(base, "V/SCAN/FSTAR.L01", [
        "番号   ファイル 登録日     サイズ タイトル",
        title_line(1, "NORTH.LZH", "96/02/20", 24576, "北天の星図"),
        title_line(2, "SOUTH.LZH", "96/02/18", 23012, "南天の星図"),
        title_line(3, "PLANET.TX", "96/02/11", 4410, "惑星の見え方"),
    ] + [title_line(number, name, date, size, title) for number, (name, date, size, title) in enumerate(STAR_TITLES, 4)]
      + [title_line(len(STAR_TITLES) + 4, "LEGEND.TX", "96/01/05", 98304,
                    "星座の神話と伝説を集めた読み物。" * 6)])  # a line longer than one 127-byte read
    write(base, "V/SCAN/FSTAR.L02", [
        title_line(1, "SCOPE.LZH", "96/02/22", 51200, "望遠鏡の調整ツール"),
        title_line(2, "CLOCK.LZH", "96/01/30", 8800, "恒星時計"),
    ])
    write(base, "V/SCAN/FMOON.L01", [
        title_line(1, "KOSHO.TXT", "96/02/24", 12000, "古書目録 二月号"),
        title_line(2, "WAKA.TXT", "96/02/02", 3100, "和歌の写本"),
    ])


def prepared_messages(base):
    write(base, "V/MAIL/MAIL.NEW", [
        "TO:KVA01234", "*@*ミナト", "SUB:星図のお礼", "FROM:ユキ",
        "星図のデータをありがとうございました。", "今夜さっそく使ってみます。", "/POST",
        "TO:KVN-2026-0042-7788-12345", "*@*北の観測所", "TYPE:BIN", "FILE:NORTH.LZH", "TITL:北天の星図",
        "SUB:星図を送ります", "FROM:ユキ", "ご依頼の北天の星図を添付します。", "/POST",
    ])
    write(base, "V/FORUM/NORTH.LZH", ["北天の星図 (見本のデータ)"])
    write(base, "V/FORUM/FSTAR.M03", [
        "SUB:今夜の観測", "西の空に金星がよく見えました。", "雲が少なく、絶好の観測日和でした。", "/POST",
        "SUB:", "RE:1024", "同じ時刻に私も見ていました。", "/POST",
    ])
    write(base, "V/FORUM/FSTAR.M01", ["SUB:はじめまして", "春から星を見始めました。", "よろしくお願いします。", "/POST"])
    write(base, "V/FORUM/FSTAR.SYM", ["SUB:登録のお願い", "観測記録の会議室に投稿したいので、", "登録をお願いします。", "/POST"])
    write(base, "V/FORUM/FMOON.BUL", ["SUB:古書交換会", "三月の古書交換会の案内です。", "/POST"])
    write(base, "V/PATIO/KUMO7.NEW", ["SUB:庭の花", "梅が咲き始めました。", "/POST"])
    write(base, "V/PATIO/NIJI3.NEW", ["SUB:虹の写真", "RE:88", "夕立のあとに二重の虹が出ました。", "/POST"])


def upload_block(number, title, body, keys, notes):
    return [f"LIB:{number}", f"DATA:{title}", f"FILE:{body}", "TYPE:BIN", f"KEY:{keys}", f"NOTE:{notes}"]


def uploads_and_boards(base):
    # Two uploads of the star forum, with their body and notes files in the forum folder.
    write(base, "V/FORUM/FSTAR.UPL",
          upload_block(1, "北天の星図 1996年版", "NORTH96.LZH", "星図 北天", "NORTH96.DOC")
          + upload_block(2, "観測記録の集計ツール", "OBSCOUNT.LZH", "観測 集計 ツール", "OBSCOUNT.DOC"))
    write(base, "V/FORUM/NORTH96.LZH", ["(北天の星図のデータ)"])
    write(base, "V/FORUM/NORTH96.DOC", ["【名　　称】 北天の星図 1996年版", "【検索キー】 星図 北天",
                                        "北天の一等星から六等星までを収めました。"])
    write(base, "V/FORUM/OBSCOUNT.LZH", ["(集計ツールの本体)"])
    write(base, "V/FORUM/OBSCOUNT.DOC", ["【ソ フ ト名】 観測記録の集計ツール", "【検索  キー】 観測 集計 ツール",
                                         "観測記録のファイルから月ごとの集計を作ります。"])
    # BBS posts on two boards.
    write(base, "V/PATIO/BBS.1", [
        "SUB:自転車で行く星見", "KEY:趣味", "郊外の丘まで自転車で出かけます。", "/POST",
        "SUB:双眼鏡の選び方", "KEY:機材", "七倍か八倍がおすすめです。", "/POST",
    ])
    write(base, "V/PATIO/BBS.12", ["SUB:春の星座の会", "KEY:告知", "四月の第二土曜日に集まります。", "/POST"])


def main():
    write(DEMO, "V/DEMO.TBL", TABLE)
    write(DEMO, "V/DEMO.DAT", SCRIPT)
    list_files(DEMO)
    title_files(DEMO)
    prepared_messages(DEMO)
    uploads_and_boards(DEMO)
    write(EXPECTED, "DEMO.DAT", SAVED)


if __name__ == "__main__":
    sys.exit(main())
