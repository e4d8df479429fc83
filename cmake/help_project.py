#!/usr/bin/env python3
"""Writes the Qt help projects of the help pages: help_project.py <pages folder> <output folder>.

Each program has a help of its own, with the pages of its own windows only: the full edition's
Tavrel and the simple edition's TavrelSimple. The output folder gets a copy of the pages and, for
each, <name>.qhp (contents, index and files) and <name>.qhcp (the collection), which
qhelpgenerator compiles into <name>.qch and <name>.qhc. The contents list the start page, then
one chapter per business area (its navigation panel's page first where it has one) with the
area's windows by title; the index lists every page of the help by its title. Files are
rewritten only when their text changes, so an unchanged page does not make a collection again.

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

# The simple edition's pages: the windows it registers and the dialogs they open. The help test
# checks this list against the windows each edition registers.
SIMPLE_PAGES = {
    "BaseData_AlterAssort_DocuFrm", "BaseData_BaseSetEdtFrm",
    "BaseData_CommonUseStandards_ListFrm", "BaseData_CorpInfoFrm", "BaseData_CustomerCard_DocuFrm",
    "BaseData_CustomerCard_ListRepFrm", "BaseData_GoodsInfo_ListRepFrm", "BaseData_Goods_DocuFrm",
    "BaseData_InfoSetFrm", "BaseData_KnifeModel_ListFrm", "BaseData_OptionalProviderFrm",
    "BaseData_PayConditionFrm", "BaseData_ShareDep_DocuFrm", "BaseData_Staff_DocuFrm",
    "BaseData_Staff_ListRepFrm", "BaseData_SupplierCard_DocuFrm",
    "BaseData_SupplierInformation_ListFrm", "BaseData_TechnicsAddFrm",
    "BaseData_TechnicsManage_DocuFrm", "BaseData_TechnicsManage_ListRepFrm",
    "BaseData_TechnicsModify_DocuFrm", "BaseData_knifemodel_DocuFrm", "CadPerfilForm",
    "Choice_ConditionFiltrateFrm", "Choice_CustomerFrm", "Choice_EditReportFrm",
    "Choice_MatOfManuDocuFrm", "Choice_MaterialStorageFrm", "Choice_Printing1Frm",
    "Choice_PrintingFileFrm", "Choice_PrintingFrm", "Choice_PrintingSortFrm", "Choice_Product1Frm",
    "Choice_ProductStorageFrm", "Choice_ReportFrm", "Choice_SelProductFrm",
    "Choice_SelProductMultFrm", "Choice_SelStockOrderFrm", "Choice_SelStyleFrm",
    "Choice_SelWarehousFrm", "Choice_StaffFrm", "Choice_SupplyFrm", "Choice_Technics1Frm",
    "Choice_Technics2Frm", "Choice_TechnicsFrm", "FormCadUser", "LogForm", "LoginForm",
    "Manu_DisplaySet_DocuFrm", "Manu_NotDeliverGoodsTechnologyBills_ListRepFrm",
    "Manu_OutProcess_DocuFrm", "Manu_OutProcess_ListDetailFrm", "Manu_Printing_SimpleDocuFrm",
    "Manu_QualityReport2_DocuFrm", "Market_Bill_DeliverGoods_ListDetailFrm",
    "Market_DeliverGoods_DocuFrm", "Market_DeliverGoods_ListFrm",
    "Market_ProcedureContent_ListFrm", "Purc_InStorage_DocuFrm", "Purc_InStorage_ListDetailFrm",
    "Purc_Order_DocuFrm", "Purc_Order_ListDetailFrm", "SIM_Xtdh_XsglFrm",
    "Stora_MatProductQtyCheckFrm", "Stora_MatStorQtyCheckFrm", "Stora_MaterialStorage_ListRepFrm",
    "Stora_ProductInStorageDetail_ListRepFrm", "Stora_ProductInStorage_DocuFrm",
    "Stora_ProductStorage_ListRepFrm", "Stora_QuitMater_DocuFrm", "Stora_RecMater_DocuFrm",
    "Stora_RecMater_ListDetailFrm", "Syst_BillSetEdtFrm", "Syst_ConditionFiltrate1Frm",
    "Syst_ConditionFiltrate2Frm", "Syst_ConditionFiltrate7Frm", "Syst_CustomerFrm",
    "Syst_DailyStyleEdtFrm", "Syst_Filter_ListRepFrm", "Syst_SelCusFrm", "Syst_SelDateFrm",
    "Syst_SettingFrm", "Syst_SystemSetFrm", "Syst_UserSetFrm", "TrocaSenhaForm",
    "UserDefine_CheckPopFrm",
}
# Pages of the simple edition's own windows, not in the full edition's help.
SIMPLE_ONLY = {
    "Choice_EditReportFrm", "Choice_Printing1Frm", "Choice_PrintingFrm",
    "Choice_SelProductMultFrm", "Manu_Printing_SimpleDocuFrm", "Market_ProcedureContent_ListFrm",
    "SIM_Xtdh_XsglFrm", "Stora_MatProductQtyCheckFrm", "Stora_MatStorQtyCheckFrm",
}
# The helps: (name, whether a page belongs to it).
HELPS = [
    ("Tavrel", lambda name: name not in SIMPLE_ONLY),
    ("TavrelSimple", lambda name: name in SIMPLE_PAGES),
]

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


def write_help(out, name, pages, other_files, titles):
    heads = {c[1] for c in CHAPTERS if c[1]}
    placed = {START} | heads
    chapters = []
    for title, head, prefixes in CHAPTERS:
        members = [n for n in pages if n not in placed and n.startswith(prefixes)]
        placed.update(members)
        if head in pages or members:
            chapters.append((title, head if head in pages else None, members))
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
    files = ["    <file>%s</file>" % attr(n) for n in sorted(pages + other_files)]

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
        "    <generate><file><input>%s.qhp</input><output>%s.qch</output></file></generate>" % (name, name),
        "    <register><file>%s.qch</file></register>" % name,
        "  </docFiles>",
        "</QHelpCollectionProject>",
        "",
    ])
    write_if_changed(os.path.join(out, name + ".qhp"), qhp.encode("utf-8"))
    write_if_changed(os.path.join(out, name + ".qhcp"), qhcp.encode("utf-8"))


def main():
    src, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    names = sorted(n for n in os.listdir(src) if not n.startswith("."))
    pages = [n for n in names if n.endswith(".htm")]
    others = [n for n in names if not n.endswith(".htm")]
    for n in names:
        with open(os.path.join(src, n), "rb") as f:
            data = f.read()
        if n.endswith(".htm"):
            data = prepare_page(data.decode("utf-8")).encode("utf-8")
        write_if_changed(os.path.join(out, n), data)
    titles = {n: page_title(os.path.join(src, n)) for n in pages}
    missing = sorted(n + ".htm" for n in SIMPLE_PAGES | SIMPLE_ONLY if n + ".htm" not in titles)
    if missing:
        sys.exit("help_project.py: no page " + " ".join(missing))
    for name, belongs in HELPS:
        write_help(out, name, [n for n in pages if n == START or belongs(n[:-4])], others, titles)


if __name__ == "__main__":
    main()
