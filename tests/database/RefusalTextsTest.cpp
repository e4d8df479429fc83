// Every refusal the server definitions of both engines and the program's rules code raise, read
// from the definitions the schema applies and from the sources: a refusal says what is at fault.
// It carries the bill, line or figure (a value put into the text), or it is about the bill at
// hand itself (its own state or month, the bill the user acts on), or it names the field left
// empty; else it is one of the few listed below with why it names nothing more. No refusal puts a
// table code where the document's name belongs, and a key's change is refused with a text of its
// own, never the delete's.
//
// Read from the definitions: RAISE EXCEPTION, SQLite's RAISE and raise_refusal, every text a
// function answers in returnstr (a CASE's texts each), what a refusal function (…_refusal,
// …_blocker, …_text) returns, and the uses' messages. From the rules code (C++): every DbError
// thrown with a text, every text a save, audit or delete shows before it aborts, what a refusal
// function (…Refusal…) returns, and every text that repeats a server refusal (the windows refuse
// first with the server's words).
#include "database/Definitions.h"
#include "platform/data/Dialect.h"
#include "tests/support/TestRegistry.h"
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

struct Refusal
{
    QString where; // file, for the failure message
    QString text;  // the literal text, its key left on
    bool carriesValue = false;
    QString expression; // the whole expression the text is part of
    bool rawCode = false; // joins a stock ledger's bill code into the text
};

// Refusals whose text names nothing of the record, with why. The test checks the list is exact:
// each entry is met, and every refusal naming nothing is here.
const struct
{
    const char *text;
    const char *reason;
    // Where the text is let off (file paths, from the tree's root), when only there: a text that
    // names nothing said anywhere else is a fault again.
    std::initializer_list<const char *> places = {};
} Listed[] = {
    // SQLite's RAISE takes a fixed text: the engine's guards are the last line behind the windows,
    // which refuse first naming the record's use (MasterDataUse) or the follow-up bill.
    {"[BANK_IN_USE] 银行已被系统调用,不好删除", "sqlite"},
    {"[PRODUCT_IN_USE] 产品已被系统调用,不好删除", "sqlite"},
    {"[CUSTOMER_IN_USE] 客户已被系统调用,不好删除", "sqlite"},
    {"[DEPARTMENT_IN_USE] 部门已被系统调用,不好删除", "sqlite"},
    {"[DIE_IN_USE] 刀模已被系统调用,不好删除", "sqlite"},
    {"[MATERIAL_IN_USE] 物料已被系统调用,不好删除", "sqlite"},
    {"[MACHINE_IN_USE] 设备已被系统调用,不好删除", "sqlite"},
    {"[SALESMAN_IN_USE] 销售人员已被系统调用,不好删除", "sqlite"},
    {"[SUPPLIER_IN_USE] 供应商已被系统调用,不好删除", "sqlite"},
    {"[WAREHOUSE_IN_USE] 仓库已被系统调用,不好删除", "sqlite"},
    {"[POSITION_IN_USE] 职位已被系统调用,不好删除", "sqlite"},
    {"[CLERK_IN_USE] 员工已经计件，不好删除", "sqlite"},
    {"[CLERK_IN_USE] 员工已被系统调用,不好删除", "sqlite"},
    {"[CUSTOMERSORT_IN_USE] 客户分类已被系统调用,不好删除", "sqlite"},
    {"[PROCESS_IN_USE] 工序已被系统调用,不好删除", "sqlite"},
    {"[PRODUCTSORT_IN_USE] 物料分类已被系统调用,不好删除", "sqlite"},
    {"[SUPPLYSORT_IN_USE] 供应商分类已被系统调用,不好删除", "sqlite"},
    {"[PERIOD_OVERLAP] 会计期间日期重叠", "sqlite"},
    {"[PERIOD_GUARD] 会计期间已结帐,不能修改起止日期", "sqlite"},
    {"[PERIOD_GUARD] 会计期间已结帐,不能删除", "sqlite"},
    {"[SOD_IN_USE] 已生成相对应的入库单,无法删除!", "sqlite (the server names the receipt)"},
    {"[YWD_IN_USE] 已被工单调用,不好删除", "sqlite"},
    {"[YWD_IN_USE] 已被送货单调用,不好删除", "sqlite"},
    {"[YWD_IN_USE] 已被退货单调用,不好删除", "sqlite"},
    {"[PKD_IN_USE] 已被送货单调用,不好删除", "sqlite"},
    {"[CKD_IN_USE] 已被销售发票调用,不好删除", "sqlite"},
    {"[CKD_IN_USE] 已被收款单调用,不好删除", "sqlite"},
    {"[CKD_IN_USE] 已被退货单调用,不好删除", "sqlite"},
    {"[CKD_IN_USE] 已被派车单调用,不好删除", "sqlite"},
    {"[SSD_IN_USE] 已被收款单调用,不好删除", "sqlite"},
    {"[BGJ_IN_USE] 已被订单调用,不好删除", "sqlite"},
    {"[GZD_FOLLOW_UP] 单据已被成品入库单调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[GZD_FOLLOW_UP] 单据已被领料单调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[GZD_FOLLOW_UP] 单据已被发外加工单调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[GZD_FOLLOW_UP] 单据已被派工单调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[GZD_FOLLOW_UP] 单据已被质量事故报告调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[GZD_FOLLOW_UP] 单据已被付款单调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[GZD_FOLLOW_UP] 单据已被内部协作单调用,不好删除", "sqlite (the server names the follow-up)"},
    {"[PERIOD_GUARD] 会计期间已结帐,不能反结帐", "sqlite"},
    // A figure no window can type (NaN, an infinity) comes only from a statement; the trigger is
    // one per table and SQLite's RAISE cannot say which column held it.
    {"[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大", "sqlite"},
    // Asked of the user, not of a record: an answer not chosen, a message not theirs, an option
    // off, a kind that has no copy, a copy onto itself, numbers used up.
    {"[APPROVAL_ANSWER] 请选择回答", "prompt"},
    {"[APPROVAL_NOT_HOLDER] 您没有此消息待回复的审批", "prompt"},
    {"[APPROVAL_TEMP_OFF] 未启用临时审核功能", "option"},
    {"此类单据不能复制", "prompt"},
    {"[GZD_COPY] 不能复制本单", "prompt"},
    {"[GZD_PART] 不能输入\"-\"", "prompt"},
    {"[GZD_PART] 名称相同", "prompt"},
    {"下拉框内容不能超过99行", "limit"},
    {"[WWD_FULL] 产量记录编号已用完", "limit"},
    {"此工序的控件编号已用完，不能再增加", "limit"},
    {"ensure_account_periods: date is null", "a caller's fault, never shown"},
    {"[MSG_SENDER] 发件人不存在", "prompt"},
    {"[MSG_MISSING] 消息不存在", "prompt"},
    // The partner's openings as a whole: the partner is the one on the window.
    {"客户期初已经设定", "the record at hand"},
    {"供应商期初已经设定", "the record at hand"},
    // A typed code refused in the box that holds it: the clerk sees the code beside the words.
    {"客户不存在,请重新选择客户", "the code typed in its box"},
    // An absence: there is no bill to name.
    {"没有领料", "absence"},
    {"边角料没退", "absence"},
    {"发外没有入库", "absence"},
    {"没有事故报告", "absence"},
    {"物料已被系统调用,详情:期初库存中数据不为零", "the opening stock, which has no bill"},
    {"产品已被系统调用,详情:期初库存中数据不为零", "the opening stock, which has no bill"},
    {"客户已被系统调用,详情:期初应收款中金额不为零", "the opening balance, which has no bill"},
    {"供应商已被系统调用,详情:期初应收款中金额不为零", "the opening balance, which has no bill"},
    // The audit's own day, the login date the main window shows.
    {"[PERIOD_CLOSED] 审核日期不在任何会计期间内,不能审核单据", "the login date"},
    // The ticket's own state (its deliveries, its reported output as a whole).
    {"[GZD_DELIVERED] 已经送货,不好删除", "own state"},
    {"[GZD_OUTPUT] 已上报产量,不好删除", "own state"},
    // Fall-backs behind the un-audit blockers, which name the audited bill first (GetUncheckBlocker
    // in the windows, the blocker loop in the functions): a figure written back with no audited
    // bill left to name.
    {"单据已付款,不能消审", "fall-back"},
    {"单据已开发票,不能消审", "fall-back"},
    {"单据已退货,不能消审", "fall-back"},
    {"单据已收款,不能消审", "fall-back"},
    {"单据已被调用,不能消审", "fall-back"},
    // The fall-back of an audit that answered no text of its own: only where the audit's answer
    // is shown whenever it has one (never as an audit's own refusal, which names its line).
    {"=====操作失败,请检查数据输入是否正确=====", "fall-back",
     {"functions/follow_up_refusal.sql", "core/Approvals.cpp", "core/OperationDocuCommands.cpp",
      "finance/Finan_Qathering_DocuUnt.cpp", "finance/Finan_Transfer_Rules.cpp", "production/Manu_Bill_InsideAgreement_DocuUnt.cpp"}},
    // The rules code's own: the windows' copies of the prompts, limits and states above (without
    // the server's key), and what is about the program rather than a record.
    {"不能输入\"-\"", "prompt"},
    {"名称相同", "prompt"},
    {"审核日期不在任何会计期间内,不能审核单据", "the login date"},
    {"已经送货,不好删除", "own state"},
    {"已上报产量,不好删除", "own state"},
    {"已经送货,不能消审单据", "own state"},
    {"公司代码已用完", "limit"},
    {"数据库未连接", "no record: the program has no connection"},
    {"简易版没有工艺单复制", "the edition, not a record"},
    {"附件不存在", "the attachment the user opens"},
    {"附件不能写入临时文件夹", "the attachment the user opens"},
    {"你不是此单据的制单人，无权删除", "the user's right on the bill at hand"},
    {"系统信息,不能修改,", "the entry at hand"},
    {"系统信息,不能删除,", "the entry at hand"},
};

// The bill at hand's own state or month: the bill the user acts on is the one at fault.
bool aboutTheBillAtHand(const QString &text)
{
    static const QRegularExpression own(QStringLiteral(
        "^(单据|本单)(已审核|未审核|不存在|已作废|已打印|审核后不能删除)|^(本月)?已经结帐|^审核日期为空|^不能修改，请先消审单据"
        "|^此单据已删除|^单据已被其他用户修改|^(登录|审核)日期小于制单日期"
        // A statement changing the audit of the bill it updates (SQLite's fixed text names its kind).
        "|^[^,，]{1,8}(的审核标志只能由审核和消审改变|已审核,审核人和审核日期只能由审核和消审改变)$"));
    return own.match(text).hasMatch();
}

// The text names the field left empty or to be typed.
bool namesTheField(const QString &text)
{
    static const QRegularExpression field(QStringLiteral("^'?[^,，']{1,12}'?(不能为空|不为空)$|^请输入\\S+"));
    return field.match(text).hasMatch();
}

QString withoutKey(const QString &text)
{
    static const QRegularExpression key(QStringLiteral("^\\[[A-Za-z0-9_.%]+\\]\\s*"));
    return QString(text).remove(key);
}

QString unquoted(QString sql)
{
    return sql.replace(QStringLiteral("''"), QStringLiteral("'"));
}

// An SQL expression joins a value into its text: one of its "||" operands, its literals and a
// CASE's conditions left out, still names a column, a variable or a call.
bool joinsAValue(const QString &expr)
{
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    static const QRegularExpression condition(QStringLiteral("\\bwhen\\b.*?\\bthen\\b"),
                                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_.]*"));
    static const QSet<QString> keywords{QStringLiteral("case"), QStringLiteral("else"), QStringLiteral("end"),
                                        QStringLiteral("varchar"), QStringLiteral("text"), QStringLiteral("null")};
    QString rest = QString(expr).replace(literal, QStringLiteral("''"));
    rest.replace(condition, QStringLiteral(" "));
    if (!rest.contains(QStringLiteral("||")))
        return false;
    for (const QString &operand : rest.split(QStringLiteral("||"))) {
        for (auto it = word.globalMatch(operand); it.hasNext();) {
            const QString w = it.next().captured(0).toLower();
            if (!keywords.contains(w))
                return true;
        }
    }
    return false;
}

// The literals of an SQL expression, each a text it may answer.
QStringList sqlLiterals(const QString &expr)
{
    // A literal followed by a comma is an argument of a call (a kind, a figure's name), not a text.
    static const QRegularExpression literal(QStringLiteral("'((?:[^']|'')*)'(\\s*,)?"));
    static const QRegularExpression words(QStringLiteral("[^\\x00-\\x7f]"));
    QStringList out;
    for (auto it = literal.globalMatch(expr); it.hasNext();) {
        const auto m = it.next();
        const QString t = unquoted(m.captured(1));
        // Codes, blanks and separators joined around a value are no text of their own: a text
        // the user reads has words.
        if (m.captured(2).isEmpty() && words.match(t).hasMatch())
            out << t;
    }
    return out;
}

struct ServerRead
{
    QList<Refusal> refusals;
    int files = 0;       // definition files read
    int raising = 0;     // files that raise or answer a refusal by the patterns below
    QStringList missed;  // files that raise one none of the patterns read
    // Key guards: trigger, whether its refusals are the change's own text.
    QList<std::pair<QString, QString>> keyGuardFaults;
    int keyGuards = 0;
};

void serverRefusals(db::Dialect dialect, ServerRead &out)
{
    static const QRegularExpression pgRaise(QStringLiteral("raise\\s+exception\\s+'((?:[^']|'')*)'\\s*(,[^;]*)?;"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression liteRaise(QStringLiteral("raise\\s*\\(\\s*abort\\s*,\\s*'((?:[^']|'')*)'\\s*\\)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // SQLite's composed refusal: its first literal, then what the trigger joins to it.
    static const QRegularExpression liteRefusal(QStringLiteral("raise_refusal\\(\\s*'((?:[^']|'')*)'\\s*(\\|\\|)?"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression answer(QStringLiteral("returnstr\\s*:=\\s*((?:'(?:[^']|'')*'|[^;'])*);"));
    // A refusal function's answer: what it returns (plpgsql) or selects (an SQL function's body).
    static const QRegularExpression refusalFunction(QStringLiteral("function\\s+(\\w+(?:_refusal|_blocker|_text))\\s*\\("),
                                                    QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression returned(QStringLiteral("\\breturn\\s+((?:'(?:[^']|'')*'|[^;'])*);"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sqlBody(QStringLiteral("\\$\\$\\s*select\\s+((?:'(?:[^']|'')*'|[^;'$])*?)\\s*;?\\s*\\$\\$\\s*language\\s+sql"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A use's message in the MasterDataUse views: the expression before "as message".
    static const QRegularExpression message(QStringLiteral("as refusal,\\s*(.*?)\\s+as message\\s+from\\s+(\\w+)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression raises(QStringLiteral("raise\\s+exception\\s+'|raise\\s*\\(\\s*abort|raise_refusal\\(|returnstr\\s*:=\\s*(?:case\\b[^;]*?then\\s*)?'[^']*[^\\x00-\\x7f]"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyGuardFunction(QStringLiteral("execute\\s+function\\s+(\\w+)\\s*\\("),
                                                     QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression performed(QStringLiteral("perform\\s+(\\w+)\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    const QList<schema::Definition> defs = schema::definitions(dialect);
    QHash<QString, QString> functionSql;
    for (const schema::Definition &d : defs)
        if (d.kind == schema::Definition::Kind::Function)
            functionSql.insert(d.name.toLower(), d.sql);
    for (const schema::Definition &d : defs) {
        ++out.files;
        const qsizetype before = out.refusals.size();
        for (auto it = pgRaise.globalMatch(d.sql); it.hasNext();) {
            const auto m = it.next();
            const QString text = unquoted(m.captured(1));
            out.refusals << Refusal{d.path, text, !m.captured(2).isEmpty() && text.contains(u'%'), m.captured(0)};
        }
        for (auto it = liteRaise.globalMatch(d.sql); it.hasNext();) {
            const auto m = it.next();
            out.refusals << Refusal{d.path, unquoted(m.captured(1)), false, m.captured(0)};
        }
        for (auto it = liteRefusal.globalMatch(d.sql); it.hasNext();) {
            const auto m = it.next();
            // The whole argument, to the parenthesis that closes the call: its texts, with "…"
            // where the trigger joins a value.
            qsizetype i = m.capturedStart(0) + m.captured(0).indexOf(u'(') + 1, depth = 1;
            const qsizetype from = i;
            bool quoted = false;
            for (; i < d.sql.size() && depth > 0; ++i) {
                const QChar c = d.sql.at(i);
                if (c == u'\'')
                    quoted = !quoted;
                else if (!quoted && c == u'(')
                    ++depth;
                else if (!quoted && c == u')')
                    --depth;
            }
            const QString arg = d.sql.mid(from, i - 1 - from);
            static const QRegularExpression onlyLiteral(QStringLiteral("^\\s*'((?:[^']|'')*)'\\s*$"));
            QString text;
            bool joined = false;
            for (const QString &operand : arg.split(QStringLiteral("||"))) {
                const auto lit = onlyLiteral.match(operand);
                text += lit.hasMatch() ? unquoted(lit.captured(1)) : QStringLiteral("…");
                joined = joined || !lit.hasMatch();
            }
            out.refusals << Refusal{d.path, text, joined, arg.simplified()};
        }
        for (auto it = answer.globalMatch(d.sql); it.hasNext();) {
            const auto m = it.next();
            const QString expr = m.captured(1);
            const bool carries = joinsAValue(expr);
            for (const QString &t : sqlLiterals(expr))
                out.refusals << Refusal{d.path, t, carries, expr.simplified()};
        }
        const auto fn = refusalFunction.match(d.sql);
        if (fn.hasMatch()) {
            QStringList exprs;
            for (auto it = returned.globalMatch(d.sql); it.hasNext();)
                exprs << it.next().captured(1);
            const auto body = sqlBody.match(d.sql);
            if (body.hasMatch())
                exprs << body.captured(1);
            for (const QString &expr : std::as_const(exprs)) {
                const bool carries = joinsAValue(expr);
                for (const QString &t : sqlLiterals(expr))
                    out.refusals << Refusal{d.path, t, carries, expr.simplified()};
            }
        }
        for (auto it = message.globalMatch(d.sql); it.hasNext();) {
            const auto m = it.next();
            static const QRegularExpression literal(QStringLiteral("^'((?:[^']|'')*)'"));
            const QString expr = m.captured(1).trimmed();
            const auto lit = literal.match(expr);
            // A text made of literals alone names no record, however it is joined.
            static const QRegularExpression onlyLiterals(QStringLiteral("^('(?:[^']|'')*'\\s*(\\|\\|\\s*)?)+$"));
            // The stock ledgers keep the bill's code in fstrBillType: joined into a text as it is,
            // the user reads a table code.
            static const QRegularExpression rawCode(QStringLiteral("\\|\\|\\s*(coalesce\\(\\s*)?(trim\\(\\s*)?(\\w+\\.)?fstrBillType"),
                                                    QRegularExpression::CaseInsensitiveOption);
            const bool ledger = m.captured(2).startsWith(QLatin1String("Kcgl_Calc"), Qt::CaseInsensitive);
            out.refusals << Refusal{d.path, lit.hasMatch() ? unquoted(lit.captured(1)) : expr,
                                    !onlyLiterals.match(expr).hasMatch(), expr, ledger && rawCode.match(expr).hasMatch()};
        }
        if (raises.match(d.sql).hasMatch()) {
            ++out.raising;
            if (out.refusals.size() == before)
                out.missed << d.path;
        }
        // A key's change is refused with its own words: the trigger's texts (SQLite), or a text of
        // the function it runs or of one that function performs (the server), says "不能修改".
        if (d.kind == schema::Definition::Kind::Trigger && d.name.endsWith(QLatin1String("_KeyGuard"), Qt::CaseInsensitive)) {
            ++out.keyGuards;
            QList<Refusal> own(out.refusals.begin() + before, out.refusals.end());
            const auto called = keyGuardFunction.match(d.sql);
            if (called.hasMatch()) {
                const QString f = functionSql.value(called.captured(1).toLower());
                QString reached = f;
                for (auto it = performed.globalMatch(f); it.hasNext();)
                    reached += functionSql.value(it.next().captured(1).toLower());
                for (auto it = pgRaise.globalMatch(reached); it.hasNext();)
                    own << Refusal{d.path, unquoted(it.next().captured(1)), true, QString()};
                bool changeText = false;
                for (const Refusal &r : std::as_const(own))
                    changeText = changeText || r.text.contains(QStringLiteral("不能修改"));
                if (!changeText)
                    out.keyGuardFaults << std::pair{d.path, QStringLiteral("its function raises no text of a change")};
            } else {
                if (own.isEmpty())
                    out.keyGuardFaults << std::pair{d.path, QStringLiteral("no refusal read")};
                for (const Refusal &r : std::as_const(own))
                    if (!r.text.contains(QStringLiteral("不能修改")) || r.text.contains(QStringLiteral("删除")))
                        out.keyGuardFaults << std::pair{d.path, QStringLiteral("the delete's text: ") + r.text};
            }
        }
    }
}

// A C++ text: QStringLiteral("…") and what follows it up to the statement's end.
struct CodeText
{
    QString text;
    bool carries = false;
    bool found = false;
};

CodeText codeText(const QString &expr, const QHash<QString, QString> &constants);

// The texts of a shown or returned expression: a choice between texts ("cond ? a : b", either in
// parentheses and joined to more) gives each branch, joined to what follows it.
QList<CodeText> codeTexts(const QString &expr, const QHash<QString, QString> &constants)
{
    static const QRegularExpression choice(QStringLiteral("^\\s*\\(?[^?\",]*\\?\\s*(QStringLiteral\\(\"(?:[^\"\\\\]|\\\\.)*\"\\))\\s*:\\s*"
                                                          "(QStringLiteral\\(\"(?:[^\"\\\\]|\\\\.)*\"\\))\\s*\\)?(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const auto c = choice.match(expr);
    if (c.hasMatch())
        return {codeText(c.captured(1) + c.captured(3), constants), codeText(c.captured(2) + c.captured(3), constants)};
    return {codeText(expr, constants)};
}

CodeText codeText(const QString &expr, const QHash<QString, QString> &constants)
{
    static const QRegularExpression literal(QStringLiteral("^\\s*QStringLiteral\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\)(.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression name(QStringLiteral("^\\s*(k\\w+)\\s*(.*)$"), QRegularExpression::DotMatchesEverythingOption);
    const auto l = literal.match(expr);
    if (l.hasMatch()) {
        const QString rest = l.captured(2);
        return {QString(l.captured(1)).replace(QStringLiteral("\\\""), QStringLiteral("\"")),
                rest.contains(QStringLiteral(".arg(")) || rest.trimmed().startsWith(u'+'), true};
    }
    const auto n = name.match(expr);
    if (n.hasMatch() && constants.contains(n.captured(1))) {
        const QString rest = n.captured(2).trimmed();
        if (!rest.isEmpty() && !rest.startsWith(u'+') && !rest.startsWith(QLatin1String(".arg(")))
            return {};
        return {constants.value(n.captured(1)), !rest.isEmpty(), true};
    }
    return {};
}

struct CodeRead
{
    QList<Refusal> refusals;
    int files = 0;
    int passedOn = 0; // texts shown that another function makes (checked where they are made)
};

// The leading words of a server refusal, by which the windows' own copy of it is known (six
// characters at least: a document's name alone, which a text joins a value to, is no refusal).
QString lead(const QString &text)
{
    static const QRegularExpression stop(QStringLiteral("[,，%:：!！(]|详情"));
    const QString t = withoutKey(text);
    const qsizetype at = t.indexOf(stop);
    return (at < 0 ? t : t.left(at)).trimmed();
}

// The rules code's refusals, outside the platform, tests and benchmarks.
void codeRefusals(const QSet<QString> &serverLeads, CodeRead &out)
{
    static const QRegularExpression thrown(QStringLiteral("DbError\\(\\s*(QStringLiteral\\(\"(?:[^\"\\\\]|\\\\.)*\"\\)[^;]*);"));
    // A text shown, then at most two plain statements (a focus, a row chosen), then the abort.
    static const QRegularExpression shownThenAborted(
        QStringLiteral("ShowMsg\\(((?:[^;])*?)\\);(?:\\s*\\n[^\\n;{}]*;){0,2}\\s*db::abort\\(\\)"));
    static const QRegularExpression constant(QStringLiteral("const\\s+QString\\s+(k\\w+)\\s*=\\s*QStringLiteral\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\);"));
    static const QRegularExpression refusalFunction(QStringLiteral("\\n(?:static\\s+)?QString\\s+(?:\\w+::)?(\\w*[Rr]efusal\\w*)\\s*\\([^;{]*\\)\\s*(?:const\\s*)?\\{"));
    static const QRegularExpression returned(QStringLiteral("\\breturn\\s+([^;]*);"));
    static const QRegularExpression anyLiteral(QStringLiteral("QStringLiteral\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\)([^;]*)"));
    const QString root = QStringLiteral(TAVREL_SOURCE_DIR);
    for (const char *folder : {"core", "login", "shell", "masterdata", "sales", "jobticket", "purchasing", "production",
                               "stores", "finance", "simple", "printing", "programs"}) {
        QDirIterator it(root + u'/' + QLatin1String(folder), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            ++out.files;
            const QString where = path.mid(root.size() + 1);
            const QString src = QString::fromUtf8(f.readAll());
            QHash<QString, QString> constants;
            for (auto m = constant.globalMatch(src); m.hasNext();) {
                const auto c = m.next();
                constants.insert(c.captured(1), c.captured(2));
            }
            QSet<qsizetype> seen; // offsets of the literals read, each once
            const auto take = [&](const QString &expr, qsizetype at, const QString &whole) {
                if (seen.contains(at))
                    return;
                seen.insert(at);
                for (const CodeText &t : codeTexts(expr, constants)) {
                    if (!t.found) {
                        ++out.passedOn;
                        continue;
                    }
                    out.refusals << Refusal{where, t.text, t.carries, whole.simplified()};
                }
            };
            for (auto m = thrown.globalMatch(src); m.hasNext();) {
                const auto hit = m.next();
                take(hit.captured(1), hit.capturedStart(1), hit.captured(0));
            }
            for (auto m = shownThenAborted.globalMatch(src); m.hasNext();) {
                const auto hit = m.next();
                take(hit.captured(1), hit.capturedStart(1), hit.captured(0));
            }
            for (auto m = refusalFunction.globalMatch(src); m.hasNext();) {
                const auto fn = m.next();
                // The body: to the brace that closes the one the definition opens.
                qsizetype i = fn.capturedEnd(0), depth = 1;
                while (i < src.size() && depth > 0) {
                    if (src.at(i) == u'{')
                        ++depth;
                    else if (src.at(i) == u'}')
                        --depth;
                    ++i;
                }
                const QString body = src.mid(fn.capturedEnd(0), i - fn.capturedEnd(0));
                for (auto r = returned.globalMatch(body); r.hasNext();) {
                    const auto ret = r.next();
                    const QString expr = ret.captured(1).trimmed();
                    if (expr.isEmpty() || expr == QLatin1String("{}") || expr.startsWith(QLatin1String("QString()")))
                        continue;
                    take(expr, fn.capturedEnd(0) + ret.capturedStart(1), ret.captured(0));
                }
            }
            // The windows' copies of the server's refusals.
            for (auto m = anyLiteral.globalMatch(src); m.hasNext();) {
                const auto lit = m.next();
                if (seen.contains(lit.capturedStart(0)))
                    continue;
                const QString l = lead(lit.captured(1));
                if (l.size() < 6 || !serverLeads.contains(l))
                    continue;
                seen.insert(lit.capturedStart(0));
                const QString rest = lit.captured(2);
                out.refusals << Refusal{where, lit.captured(1), rest.contains(QStringLiteral(".arg(")) || rest.contains(u'+'),
                                        lit.captured(0).simplified()};
            }
            // Constants that copy one are read where they are shown.
            for (auto c = constants.cbegin(); c != constants.cend(); ++c) {
                const QString l = lead(c.value());
                if (l.size() >= 6 && serverLeads.contains(l))
                    out.refusals << Refusal{where, c.value(), false, c.key()};
            }
        }
    }
}

} // namespace

class RefusalTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void everyRefusalSaysWhatIsAtFault()
    {
        QHash<QString, QString> listed;
        QHash<QString, QStringList> listedPlaces;
        for (const auto &l : Listed) {
            listed.insert(QString::fromUtf8(l.text), QString::fromUtf8(l.reason));
            for (const char *place : l.places)
                listedPlaces[QString::fromUtf8(l.text)] << QString::fromUtf8(place);
        }
        const auto letOffHere = [&listedPlaces](const Refusal &r) {
            const QStringList places = listedPlaces.value(r.text);
            if (places.isEmpty())
                return true;
            for (const QString &p : places)
                if (r.where == p || r.where.endsWith(u'/' + p))
                    return true;
            return false;
        };
        ServerRead server;
        serverRefusals(db::Dialect::PostgreSQL, server);
        serverRefusals(db::Dialect::SQLite, server);
        QSet<QString> leads;
        for (const Refusal &r : std::as_const(server.refusals))
            leads.insert(lead(r.text));
        CodeRead code;
        codeRefusals(leads, code);
        QList<Refusal> all = server.refusals + code.refusals;
        QSet<QString> met;
        QStringList faults;
        for (const QString &m : std::as_const(server.missed))
            faults << QStringLiteral("%1: raises a refusal this test does not read").arg(m);
        for (const auto &[where, why] : std::as_const(server.keyGuardFaults))
            faults << QStringLiteral("%1: a key's change refused without its own text: %2").arg(where, why);
        int carrying = 0, atHand = 0, fields = 0, waived = 0;
        // A bill's table code standing where its name belongs ("LLD 单号", "LLD单号"), in the text or
        // in any literal the expression joins to it (a use's message joins its bill's words after
        // its first literal).
        static const QRegularExpression codeWord(QStringLiteral("(^|[^A-Za-z])[A-Z]{2,4}\\s*单号"));
        static const QRegularExpression anyLiteral(QStringLiteral("'((?:[^']|'')*)'|\"((?:[^\"\\\\]|\\\\.)*)\""));
        const auto codeInLiterals = [](const QString &expr) {
            for (auto it = anyLiteral.globalMatch(expr); it.hasNext();) {
                const auto m = it.next();
                if (codeWord.match(withoutKey(m.captured(1) + m.captured(2))).hasMatch())
                    return true;
            }
            return false;
        };
        for (const Refusal &r : std::as_const(all)) {
            if (r.rawCode || codeWord.match(withoutKey(r.text)).hasMatch() || codeInLiterals(r.expression))
                faults << QStringLiteral("%1: a table code where the document's name belongs: %2").arg(r.where, r.expression.simplified());
            const QString text = withoutKey(r.text);
            if (r.carriesValue) {
                ++carrying;
            } else if (aboutTheBillAtHand(text)) {
                ++atHand;
            } else if (namesTheField(text)) {
                ++fields;
            } else if (listed.contains(r.text)
                       // What SQLite's fixed texts are let off, only SQLite's guards are.
                       && (!listed.value(r.text).startsWith(QLatin1String("sqlite")) || r.where.endsWith(QLatin1String(".sqlite.sql")))
                       && letOffHere(r)) {
                ++waived;
                met.insert(r.text);
            } else {
                faults << QStringLiteral("%1: names neither bill, line nor figure: %2").arg(r.where, r.text);
            }
        }
        for (auto it = listed.cbegin(); it != listed.cend(); ++it)
            if (!met.contains(it.key()))
                faults << QStringLiteral("listed but no longer met: %1").arg(it.key());
        qInfo("%d refusals read: %d from %d definition files of both engines (%d of them raise or answer one), %d from the "
              "rules code in %d files (%d texts shown that another function makes); %d carry the record's values, %d are "
              "about the bill at hand, %d name the field, %d listed; %d key guards read",
              int(all.size()), int(server.refusals.size()), server.files, server.raising, int(code.refusals.size()), code.files,
              code.passedOn, carrying, atHand, fields, waived, server.keyGuards);
        // Every definition that raises or answers a refusal yielded one (else missed, above); the
        // rules code throws and shows some; every key guard of both engines was read.
        QVERIFY(server.raising > 150);
        QVERIFY(code.refusals.size() > 50);
        int keyGuardFiles = 0;
        for (db::Dialect d : {db::Dialect::PostgreSQL, db::Dialect::SQLite})
            for (const schema::Definition &def : schema::definitions(d))
                keyGuardFiles += def.kind == schema::Definition::Kind::Trigger && def.name.endsWith(QLatin1String("_KeyGuard"), Qt::CaseInsensitive);
        QCOMPARE(server.keyGuards, keyGuardFiles);
        QVERIFY(keyGuardFiles >= 80);
        for (const QString &f : std::as_const(faults))
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 refusals at fault").arg(faults.size())));
    }
};

TAVREL_TEST(RefusalTextsTest);
#include "RefusalTextsTest.moc"
