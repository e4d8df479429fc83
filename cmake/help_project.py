#!/usr/bin/env python3
"""Writes the Qt help project of the help pages: help_project.py <pages folder> <output folder>.

The output folder gets a copy of the pages, Tavrel.qhp (contents, index and files) and
Tavrel.qhcp (the collection), which qhelpgenerator compiles into Tavrel.qch and Tavrel.qhc.
The contents list the start page, then one chapter per business area (its navigation panel's
page first where it has one) with the area's windows by title; the index lists every page by
its title. Files are rewritten only when their text changes, so an unchanged page does not
make the collection again.

The full-text search of Qt Help takes a word to be a run of letters between spaces or
punctuation, which in Chinese is a whole clause. The copies therefore carry a zero-width space
between neighbouring Chinese characters of their text (not in tags, not in the title), so that
each character is a word of the index; the help window searches a Chinese term as the phrase of
its characters. The space shows nothing and does not change the page's layout.
"""
import html
import os
import re
import sys

NAMESPACE = "tavrel.help"
FOLDER = "doc"

# Chapter of the contents: (title, panel page or None, file name prefixes).
CHAPTERS = [
    ("基础设置", "Xtdh_JcptFrm.htm", ("BaseData_",)),
    ("销售管理", "Xtdh_XsglFrm.htm", ("Market_",)),
    ("生产管理", "Xtdh_PlanFrm.htm", ("Manu_", "Logistics_")),
    ("采购管理", "Xtdh_CgglFrm.htm", ("Purc_",)),
    ("仓库管理", "xtdh_KcglFrm.htm", ("Stora_",)),
    ("财务管理", "Xtdh_CwglFrm.htm", ("Finan_",)),
    ("成本与查询", "Xtdh_CostFrm.htm", ("LdcxFrm", "Vazozodarir_")),
    ("简洁版", "SIM_Xtdh_XsglFrm.htm", ("SIM_",)),
    ("系统", None, ("Syst_", "UserDefine_", "Login", "LogForm", "TrocaSenha", "FormCadUser", "CadPerfil")),
    ("选择窗口", None, ("Choice_",)),
]
START = "WELCOME.htm"

TITLE = re.compile(r"<title>(.*?)</title>", re.S | re.I)
HAN = "\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff"
BETWEEN_HAN = re.compile("(?<=[%s])(?=[%s])" % (HAN, HAN))
TAG = re.compile(r"(<[^>]*>)")


def prepare_page(page):
    """The page with a zero-width space between neighbouring Chinese characters of its text, and
    its style sheet link typed."""
    out = []
    in_title = False
    for part in TAG.split(page):
        if part.startswith("<"):
            name = part[1:].strip().lower()
            if name.startswith("title"):
                in_title = True
            elif name.startswith("/title"):
                in_title = False
            elif name.startswith("link") and "stylesheet" in part and "type=" not in part:
                # Qt's page viewer reads a linked style sheet only when it is typed as CSS.
                part = part.replace("<link", '<link type="text/css"', 1)
            out.append(part)
        else:
            out.append(part if in_title else BETWEEN_HAN.sub("\u200b", part))
    return "".join(out)


def page_title(path):
    with open(path, encoding="utf-8") as f:
        m = TITLE.search(f.read())
    return html.unescape(m.group(1).strip()) if m else os.path.basename(path)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def attr(text):
    return html.escape(text, quote=True)


def main():
    src, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    names = sorted(n for n in os.listdir(src) if not n.startswith("."))
    pages = [n for n in names if n.endswith(".htm")]
    for n in names:
        with open(os.path.join(src, n), "rb") as f:
            data = f.read()
        if n.endswith(".htm"):
            data = prepare_page(data.decode("utf-8")).encode("utf-8")
        write_if_changed(os.path.join(out, n), data)
    titles = {n: page_title(os.path.join(src, n)) for n in pages}

    heads = {c[1] for c in CHAPTERS if c[1]}
    placed = {START} | heads
    chapters = []
    for title, head, prefixes in CHAPTERS:
        members = [n for n in pages if n not in placed and n.startswith(prefixes)]
        placed.update(members)
        if head in titles or members:
            chapters.append((title, head if head in titles else None, members))
    rest = [n for n in pages if n not in placed]
    if rest:
        chapters.append(("其他", None, rest))

    toc = ['    <section title="%s" ref="%s">' % (attr(titles.get(START, START)), START)]
    for title, head, members in chapters:
        ref = head or members[0]
        toc.append('      <section title="%s" ref="%s">' % (attr(title), ref))
        for n in sorted(members, key=lambda n: (titles[n], n)):
            toc.append('        <section title="%s" ref="%s"/>' % (attr(titles[n]), n))
        toc.append("      </section>")
    toc.append("    </section>")

    keywords = ['    <keyword name="%s" id="%s" ref="%s"/>' % (attr(titles[n]), attr(n[:-4]), n) for n in pages]
    files = ["    <file>%s</file>" % attr(n) for n in names]

    qhp = "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<QtHelpProject version="1.0">',
        "  <namespace>%s</namespace>" % NAMESPACE,
        "  <virtualFolder>%s</virtualFolder>" % FOLDER,
        "  <filterSection>",
        "  <toc>", *toc, "  </toc>",
        "  <keywords>", *keywords, "  </keywords>",
        "  <files>", *files, "  </files>",
        "  </filterSection>",
        "</QtHelpProject>",
        "",
    ])
    qhcp = "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<QHelpCollectionProject version="1.0">',
        "  <docFiles>",
        "    <generate><file><input>Tavrel.qhp</input><output>Tavrel.qch</output></file></generate>",
        "    <register><file>Tavrel.qch</file></register>",
        "  </docFiles>",
        "</QHelpCollectionProject>",
        "",
    ])
    write_if_changed(os.path.join(out, "Tavrel.qhp"), qhp.encode("utf-8"))
    write_if_changed(os.path.join(out, "Tavrel.qhcp"), qhcp.encode("utf-8"))


if __name__ == "__main__":
    main()
