/*
 * Edits the system options and the account periods in one tabbed dialog, with a separate save path
 * for each. The Raw table drives the options: SystemOptions turns it into the edition's
 * definitions, buildOptionPage makes a control for each and registers it in m_controls by key,
 * loadOptions fills the controls and saveOptions writes them back in one transaction. Periods live
 * in KjqjQry with cached updates, so generating, editing and deleting touch only the cache until
 * savePeriods checks and applies them. m_loading is set while code fills controls, which keeps
 * their change handlers from taking that for user input.
 */
#include "core/Syst_SystemSetUnt.h"
#include "core/Syst_SystemSet_Rules.h"
#include "core/AccountPeriods.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "platform/widgets/UiErrors.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/DateBox.h"
#include <QAction>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString FlowPage = QStringLiteral("流程控制");
const QString OtherPage = QStringLiteral("其他设置");
const QString PeriodPage = QStringLiteral("会计期间");
const QString PeriodQuestion = QStringLiteral("此操作影响系统运行，请咨询软件开发商，你是否继续？");

// One table row in plain C strings, decoded from UTF-8 by str(). The kind picks the control: 'c' a
// check box, 't' a line edit, and anything else a drop-down list whose entries are the
// comma-separated values. The simple flag marks the rows that the Simple edition also gets.
struct RawOption
{
    const char *key;
    char page; // 'F' flow, 'O' other
    const char *group;
    const char *label;
    char kind;
    const char *values;
    const char *initial;
    bool simple;
};

const char *BillNoForms = "年+月+流水号,年+月+日+流水号,年+流水号";
const char *CustomSource = "工单号码,手工单号,手工填写";

// In the order they are saved.
const RawOption Raw[] = {
    {"YbszCbm1", 'F', "客户订单限制", "到期应收未清", 'c', "", "0", false},
    {"YbszCbm2", 'F', "客户订单限制", "应收款超出使用额度", 'c', "", "0", false},
    {"YbszCbm3", 'F', "流程控制", "启用客户查看权限", 'c', "", "0", true},
    {"YbszCbm4", 'F', "生产过程控制", "库存不足限制领料", 'c', "", "0", false},
    {"YbszCbm5", 'O', "报价功能设定", "报价时材料费上调(%)", 't', "", "", false},
    {"YbszCbm6", 'F', "生产过程控制", "取消工单自动算料功能", 'c', "", "0", false},
    {"YbszCbm7", 'F', "源单控制", "收款源单类型", 'l', "销售发票,送货单", "", false},
    {"YbszCbm8", 'F', "流程控制", "启用严格销售流程(报价-订单-生产)", 'c', "", "0", false},
    {"YbszCbm9", 'F', "流程控制", "启用严格采购流程(采购订单-采购入库)", 'c', "", "0", false},
    {"YbszCbm11", 'F', "送货单控制(按..单送货)", "销售订单", 'c', "", "-1", false},
    {"YbszCbm12", 'F', "送货单控制(按..单送货)", "印刷工单", 'c', "", "0", false},
    {"YbszCbm10", 'F', "源单控制", "付款源单类型", 'l', "采购入库,采购发票", "", false},
    {"YbszCbm13", 'F', "生产过程控制", "工单没有领料和发外入库,不能完工", 'c', "", "0", false},
    {"YbszCbm14", 'O', "个性设置", "启用树型结构查看", 'c', "", "0", true},
    {"YbszCbm15", 'F', "生产过程控制", "工单工序不同于销售订单,限制打印", 'c', "", "0", false},
    {"YbszCbm16", 'F', "流程控制", "启用临时审核功能", 'c', "", "0", false},
    {"YbszCbm17", 'F', "源单控制", "主要业务类型", 'l', "商务印刷,包装印刷,轮转印刷", "", true},
    {"YbszCbm18", 'O', "利润分析", "利润分析时考虑金额调整", 'c', "", "0", false},
    {"YbszCbm19", 'F', "操作控制", "启用完工      天未送货，限制开单功能", 'c', "", "0", true},
    {"YbszCbm20", 'F', "操作控制", "完工未送货天数", 't', "", "", true},
    {"YbszCbm21", 'F', "生产过程控制", "启用工单审核功能", 'c', "", "0", true},
    {"YbszCbm22", 'F', "操作控制", "启用送货      天未开票，限制开单功能", 'c', "", "0", false},
    {"YbszCbm23", 'F', "操作控制", "送货未开票天数", 't', "", "", false},
    {"YbszCbm24", 'F', "操作控制", "启用采购超期未入库，限制开订单功能", 'c', "", "0", false},
    {"YbszCbm25", 'F', "操作控制", "启用发外超期未入库，限制开加工单功能", 'c', "", "0", false},
    {"YbszCbm26", 'F', "流程控制", "客户信息审核后,才能启用", 'c', "", "0", true},
    {"YbszCbm27", 'O', "利润分析", "公用费用分摊方式:", 'l', "按工单金额,按印张面积", "", false},
    {"YbszCbm28", 'F', "生产过程控制", "刀版严格按客户分类", 'c', "", "0", true},
    {"YbszCbm29", 'F', "操作控制", "启用隔月修改单据", 'c', "", "0", true},
    {"YbszCbm30", 'F', "生产过程控制", "边角料退料提示", 'c', "", "0", true},
    {"YbszCbm31", 'F', "生产过程控制", "领料规格可输入", 'c', "", "0", false},
    {"YbszCbm32", 'F', "发外加工", "严格按工艺单发外加工", 'c', "", "0", false},
    {"YbszCbm34", 'F', "操作控制", "临时修改订单付款条件", 'c', "", "0", true},
    {"YbszCbm35", 'F', "流程控制", "送货单打印后不能修改", 'c', "", "0", true},
    {"YbszCbm36", 'F', "物料控制", "不考虑库存,直接删除物料", 'c', "", "0", false},
    {"YbszCbm37", 'F', "生产过程控制", "计算工单成本时考虑放张", 'c', "", "0", false},
    {"YbszCbm38", 'F', "流程控制", "启用送货单回执流程", 'c', "", "0", false},
    {"YbszCbm39", 'O', "报价功能设定", "计算印工时，按1000递增来计算", 'c', "", "0", false},
    {"YbszCbm40", 'F', "送货单控制(按..单送货)", "成品入库", 'c', "", "0", false},
    {"YbszCbm41", 'F', "生产过程控制", "工单和订单编号统一", 'c', "", "0", false},
    {"YbszCbm42", 'O', "", "材料自定义项取值", 'l', CustomSource, "", true},
    {"YbszCbm43", 'O', "", "成品自定义项取值", 'l', CustomSource, "", true},
    {"YbszCbm44", 'O', "利润分析", "材料成本计价方式:", 'l', "最近采购价,计划采购价,先进先出价", "", false},
    {"YbszCbm45", 'O', "报价功能设定", "报价时材料费上调的基础", 'l', "计划采购价,最近采购价,材料成本价", "", false},
    {"YbszCbm46", 'O', "单据号设定", "报价单号", 'l', BillNoForms, "", false},
    {"YbszCbm47", 'O', "单据号设定", "销售订单号", 'l', BillNoForms, "", false},
    {"YbszCbm48", 'O', "单据号设定", "工单号", 'l', BillNoForms, "", false},
    {"YbszCbm49", 'O', "单据号设定", "送货单号", 'l', BillNoForms, "", false},
    {"YbszCbm50", 'O', "单据号设定", "采购订单号", 'l', BillNoForms, "", false},
    {"XsCbm1", 'O', "个性设置", "信息提示音", 'l', "高音,低音,静音", "", true},
    {"XsCbm2", 'O', "小数位(6)", "金额", 't', "", "", true},
    {"XsCbm3", 'O', "小数位(6)", "价格", 't', "", "", true},
    {"XsCbm4", 'O', "小数位(6)", "数量", 't', "", "", true},
    {"XsCbm5", 'O', "小数位(6)", "百分比", 't', "", "", true},
    {"XsCbm6", 'O', "报价功能设定", "计算印工时，小于2色按2色，小于4色按4色", 'c', "", "0", false},
    {"XsCbm7", 'O', "报价功能设定", "启用重新报价功能", 'c', "", "0", false},
    {"XsCbm8", 'O', "报价功能设定", "间隔天数", 't', "", "", false},
    {"XsCbm10", 'F', "流程控制", "启用自定义审核功能", 'c', "", "0", false},
    {"XsCbm11", 'O', "个性设置", "颜色方案", 'l', "标准,天蓝色,粉红色", "", true},
    {"XsCbm12", 'O', "", "未清事项允许误差(%)", 't', "", "", false},
    {"XsCbm13", 'O', "个性设置", "系统版本号", 't', "", "", true},
    {"Jzdate", 'O', "", "公司对帐日期", 't', "", "26", true},
    {"XsCbm14", 'O', "", "不干胶材料单位", 'l', "cm,mm", "", true},
    {"XsCbm15", 'O', "", "上机规格计量单位", 'l', "cm,mm", "", true},
};

QString str(const char *s) { return QString::fromUtf8(s); }

// Dates read as text on SQLite: shown in the given form on both engines.
void showDate(widgets::GridColumn *c, const QString &format)
{
    c->showDateAs(format);
}

} // namespace

// Builds the definitions in table order, which then sets both the layout order on the pages and
// the write order in saveOptions. The Simple edition drops rows not marked simple; their stored
// values are left alone, because loading and saving walk only this list.
QList<SystemOptionDef> SystemOptions(Edition edition)
{
    QList<SystemOptionDef> out;
    for (const RawOption &r : Raw) {
        if (edition == Edition::Simple && !r.simple)
            continue;
        SystemOptionDef d{str(r.key), r.page == 'F' ? FlowPage : OtherPage, str(r.group), str(r.label), r.kind,
                          str(r.values).split(u',', Qt::SkipEmptyParts), str(r.initial)};
        // The Simple edition keeps this option but offers two of its three business types. A
        // stored 轮转印刷 still shows, since loadOptions adds unknown values to the list.
        if (edition == Edition::Simple && d.key == QLatin1String("YbszCbm17"))
            d.values = QStringList{QStringLiteral("商务印刷"), QStringLiteral("包装印刷")};
        out << d;
    }
    return out;
}

// Updates first and inserts only when no row was touched, so a key's row is created on its first
// save. An empty value is stored as "0"; loadOptions turns that back into an empty choice for
// lists, while a line edit will show the 0.
void SaveOption(db::Connection &con, const QString &key, const QString &value)
{
    const QVariantMap p{{QStringLiteral("k"), key}, {QStringLiteral("v"), value.isEmpty() ? QStringLiteral("0") : value}};
    if (con.execute(systemset::UpdateOptionSql(), p) == 0)
        con.execute(systemset::InsertOptionSql(), p);
}

// Reads the spellings a flag may be stored in, ignoring case and surrounding blanks: " True "
// gives true and "off" gives false, both with ok set. An unknown text such as "2" returns false
// with ok cleared, so callers must check ok before using the result. ok is written unconditionally
// and must not be null.
bool OptionFlag(const QString &value, bool *ok)
{
    const QString v = value.trimmed().toLower();
    *ok = true;
    if (v == QLatin1String("-1") || v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes")
        || v == QLatin1String("on"))
        return true;
    if (v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("no")
        || v == QLatin1String("off"))
        return false;
    *ok = false;
    return false;
}

// Builds the controls and their wiring; the data comes in onFormShow. The option list is fixed by
// the edition current at this moment and has to be filled before buildOptionPage walks it.
TSyst_SystemSetFrm::TSyst_SystemSetFrm(QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent), m_edition(CurrentEdition())
{
    setObjectName(QStringLiteral("TSyst_SystemSetFrm"));
    setWindowTitle(QStringLiteral("系统设定"));
    resize(760, 560);
    m_defs = SystemOptions(m_edition);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // ---- account periods ----
    auto *periodPage = new QWidget;
    KjqjQry = new db::Query(this);
    KjqjQry->setObjectName(QStringLiteral("KjqjQry"));
    KjqjQry->setKeyFields({QStringLiteral("fstrPeriodID")});
    // A new row starts with fstrIsUsed at 0, which deletePeriod and lockClosedDates read as not
    // closed.
    KjqjQry->on(db::DataSet::Event::NewRecord, [](db::DataSet &ds) { ds.setValue(QStringLiteral("fstrIsUsed"), 0); });
    YearEdt = new QSpinBox;
    YearEdt->setObjectName(QStringLiteral("YearEdt"));
    // The range is set before valueChanged is connected, so the jump from 0 to the minimum of 2000
    // doesn't start a query.
    YearEdt->setRange(2000, 3000);
    StartDateEdt = new widgets::DateBox;
    StartDateEdt->setObjectName(QStringLiteral("StartDateEdt"));
    StartDateEdt->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    StartDateEdt->setCalendarPopup(true);
    CreateBtn = new QPushButton(QStringLiteral("生成"));
    CreateBtn->setObjectName(QStringLiteral("CreateBtn"));
    PeriodSaveBtn = new QPushButton(QStringLiteral("保存"));
    PeriodSaveBtn->setObjectName(QStringLiteral("PeriodSaveBtn"));
    KjqjGrd = new widgets::DataGrid;
    KjqjGrd->setObjectName(QStringLiteral("KjqjGrd"));
    // Rows enter through generatePeriods and leave through deletePeriod, which hold the checks;
    // the grid itself allows only edits of the two date columns.
    KjqjGrd->setAllowAppend(false);
    KjqjGrd->setAllowInsert(false);
    KjqjGrd->setAllowDelete(false);
    KjqjGrd->setFooterVisible(false);
    KjqjGrd->setDataSet(KjqjQry);
    KjqjGrd->addColumn(QStringLiteral("fstrPeriodID"), QStringLiteral("会计期间"), 80)->setReadOnly(true);
    showDate(KjqjGrd->addColumn(QStringLiteral("fdatStart"), QStringLiteral("从"), 100), QStringLiteral("yyyy-MM-dd"));
    showDate(KjqjGrd->addColumn(QStringLiteral("fdatEnd"), QStringLiteral("到"), 100), QStringLiteral("yyyy-MM-dd"));
    // A closed period keeps its dates: what was booked into it stays in it.
    connect(KjqjQry, &db::DataSet::currentChanged, this, [this] { lockClosedDates(); });
    connect(KjqjQry, &db::DataSet::rowsReset, this, [this] { lockClosedDates(); });
    auto *used = KjqjGrd->addColumn(QStringLiteral("fstrIsUsed"), QStringLiteral("启用"), 50);
    used->setCheckBoxes(true);
    used->setReadOnly(true);
    KjqjGrd->addColumn(QStringLiteral("fstrCheckName"), QStringLiteral("结帐人员"), 80)->setReadOnly(true);
    auto *closedOn = KjqjGrd->addColumn(QStringLiteral("fdatJz"), QStringLiteral("结帐日期"), 100);
    closedOn->setReadOnly(true);
    showDate(closedOn, QStringLiteral("yyyy-MM-dd"));
    DeleteItm = new QAction(QStringLiteral("删除"), this);
    DeleteItm->setObjectName(QStringLiteral("DeleteItm"));
    KjqjGrd->setContextMenuPolicy(Qt::ActionsContextMenu);
    KjqjGrd->addAction(DeleteItm);
    auto *periodBar = new QHBoxLayout;
    periodBar->addWidget(new QLabel(QStringLiteral("年度")));
    periodBar->addWidget(YearEdt);
    periodBar->addWidget(new QLabel(QStringLiteral("开始日期")));
    periodBar->addWidget(StartDateEdt);
    periodBar->addWidget(CreateBtn);
    periodBar->addWidget(PeriodSaveBtn);
    periodBar->addStretch();
    auto *periodLayout = new QVBoxLayout(periodPage);
    periodLayout->addLayout(periodBar);
    periodLayout->addWidget(KjqjGrd, 1);
    PageControl1->addTab(periodPage, PeriodPage);
    PageControl1->addTab(buildOptionPage(FlowPage), FlowPage);
    PageControl1->addTab(buildOptionPage(OtherPage), OtherPage);

    // Coming back to the periods shows the login year again.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this, periodPage](int index) {
        if (m_loading || PageControl1->widget(index) != periodPage)
            return;
        // setValue fires valueChanged only when the number differs. Then showYear reloads and
        // drops unsaved changes of the other year; coming back while the login year is shown
        // leaves them in the cache.
        YearEdt->setValue(LoginDate.isValid() ? LoginDate.year() : QDate::currentDate().year());
    });
    connect(YearEdt, &QSpinBox::valueChanged, this, [this](int y) {
        if (!m_loading)
            widgets::guarded([&] { showYear(y); });
    });
    connect(CreateBtn, &QPushButton::clicked, this, [this] { widgets::guarded([&] { generatePeriods(); }); });
    connect(PeriodSaveBtn, &QPushButton::clicked, this, [this] { widgets::guarded([&] { savePeriods(); }); });
    connect(DeleteItm, &QAction::triggered, this, [this] { widgets::guarded([&] { deletePeriod(); }); });

    SaveBtn = new QPushButton(QStringLiteral("保存"));
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    CloseBtn = new QPushButton(QStringLiteral("关闭"));
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    ExitBtn = new QPushButton(QStringLiteral("退出"));
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        if (AskYesNo(QStringLiteral("系统设定操作一般在软件启用时已经设定,请不要做任何更改,") + QChar(13) + QChar(10)
                     + QStringLiteral("除非软件供应商同意,确定修改吗？")))
            widgets::guarded([&] { saveOptions(); });
        setSaveVisible(false);
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CloseBtn);
    buttons->addWidget(ExitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    setSaveVisible(false);
    FormCreate();
}

namespace {
// Options that fill the gap of another option's sentence: the host's control starts the row
// (a check box with the words before the gap) or ends it (an edit after the sentence), and the
// filler sits in the gap, so the sentence reads with its value on one row.
struct GapSentence
{
    const char *host;
    const char *filler;
    const char *text; // the gap is the run of blanks
};
// Both keys of a pair must belong to the same page, because the row is built where the first of
// them is met and the other isn't checked for its page. Each text needs one run of at least two
// blanks; pieces after a second run would be dropped.
const GapSentence Sentences[] = {
    {"YbszCbm5", "YbszCbm45", "报价时材料费在               基础上上调(%)"},
    {"YbszCbm19", "YbszCbm20", "启用完工      天未送货，限制开单功能"},
    {"YbszCbm22", "YbszCbm23", "启用送货      天未开票，限制开单功能"},
};

// Answers for either half of a pair, so it doesn't matter which of the two comes first in the
// table. Null means the option gets a row of its own.
const GapSentence *sentenceOf(const QString &key)
{
    for (const GapSentence &g : Sentences)
        if (key == QLatin1String(g.host) || key == QLatin1String(g.filler))
            return &g;
    return nullptr;
}
} // namespace

// Creates the control for one option, wires its change handling and registers it under the key.
// buildOptionPage checks that registration to avoid a second control, and optionValue and
// loadOptions look controls up by it.
QWidget *TSyst_SystemSetFrm::optionWidget(const SystemOptionDef &d)
{
    QWidget *control = nullptr;
    if (d.kind == 'c') {
        auto *cb = new QCheckBox(d.label.simplified());
        // setChecked emits toggled but not clicked, so neither loadOptions nor linkDeliveryBoxes
        // re-enters this handler when it sets a box.
        connect(cb, &QCheckBox::clicked, this, [this, cb] {
            linkDeliveryBoxes(cb);
            markChanged();
        });
        control = cb;
    } else if (d.kind == 't') {
        auto *e = new QLineEdit;
        connect(e, &QLineEdit::textChanged, this, &TSyst_SystemSetFrm::markChanged);
        control = e;
    } else {
        auto *c = new QComboBox; // a list: no typing
        c->addItem(QString());
        c->addItems(d.values);
        const QString key = d.key;
        connect(c, &QComboBox::currentTextChanged, this, [this, c, key](const QString &text) {
            if (m_loading)
                return;
            if (key == QLatin1String("XsCbm11") && text != QStringLiteral("标准") && !text.isEmpty()) {
                ApplyThemeColors(text);
                applyFormColor();
            }
            // A source-document type, once chosen, is not changed here again.
            if ((key == QLatin1String("YbszCbm7") || key == QLatin1String("YbszCbm10")) && !text.isEmpty())
                c->setEnabled(false);
            markChanged();
        });
        control = c;
    }
    control->setObjectName(d.key);
    m_controls.insert(d.key, control);
    return control;
}

// Lays the page's options out in group boxes, in the order the groups first appear in m_defs. It
// may run only once per page: an option already in m_controls is skipped, so a second call for the
// same page would give an empty one.
QWidget *TSyst_SystemSetFrm::buildOptionPage(const QString &page)
{
    auto *inner = new QWidget;
    auto *grid = new QGridLayout(inner);
    QHash<QString, QGridLayout *> groups;
    QStringList order;
    for (const SystemOptionDef &d : m_defs) {
        if (d.page != page || m_controls.contains(d.key))
            continue;
        // Options of no group stand together in a box without a heading.
        const QString &group = d.group;
        QGridLayout *g = groups.value(group);
        if (!g) {
            auto *box = new QGroupBox(group);
            g = new QGridLayout(box);
            groups.insert(group, g);
            const int n = int(order.size());
            order << group;
            // n counts the boxes made before this one: the first two go to row 0, columns 0 and 1,
            // and the third (n = 2) to row 1, column 0.
            grid->addWidget(box, n / 2, n % 2, Qt::AlignTop);
        }
        // rowCount() is 1 even for an empty grid layout, so the first option lands in row 1 and
        // each later one just below the last.
        const int row = g->rowCount();
        const GapSentence *sentence = sentenceOf(d.key);
        const SystemOptionDef *host = nullptr, *filler = nullptr;
        if (sentence) {
            for (const SystemOptionDef &o : m_defs) {
                if (o.key == QLatin1String(sentence->host))
                    host = &o;
                else if (o.key == QLatin1String(sentence->filler))
                    filler = &o;
            }
        }
        if (host && filler) {
            static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
            // For YbszCbm19 this gives "启用完工" and "天未送货，限制开单功能", with the day count of YbszCbm20
            // placed between them. value() yields an empty string for a missing piece instead of
            // failing.
            const QStringList words = QString::fromUtf8(sentence->text).split(gap);
            auto *line = new QHBoxLayout;
            QWidget *hostControl = optionWidget(*host);
            QWidget *gapControl = optionWidget(*filler);
            if (filler->kind == 't')
                gapControl->setFixedWidth(48);
            if (auto *cb = qobject_cast<QCheckBox *>(hostControl)) {
                cb->setText(words.value(0));
                line->addWidget(cb);
                line->addWidget(gapControl);
                line->addWidget(new QLabel(words.value(1)));
            } else {
                line->addWidget(new QLabel(words.value(0)));
                line->addWidget(gapControl);
                line->addWidget(new QLabel(words.value(1)));
                hostControl->setFixedWidth(60);
                line->addWidget(hostControl);
            }
            line->addStretch();
            g->addLayout(line, row, 0, 1, 2);
            // The partner's own turn in the loop is skipped later, because optionWidget has
            // already registered it.
            continue;
        }
        QWidget *control = optionWidget(d);
        if (d.kind == 'c') {
            g->addWidget(control, row, 0, 1, 2);
        } else {
            g->addWidget(new QLabel(d.label), row, 0);
            g->addWidget(control, row, 1);
        }
    }
    grid->setRowStretch(grid->rowCount(), 1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    return scroll;
}

void TSyst_SystemSetFrm::markChanged()
{
    if (!m_loading)
        setSaveVisible(true);
}

void TSyst_SystemSetFrm::setSaveVisible(bool on)
{
    SaveBtn->setVisible(on);
    CloseBtn->setVisible(!on);
}

// Called after the click has changed the box, so isChecked() is its new state: ticking YbszCbm11
// clears YbszCbm12 and YbszCbm40. A box outside the three is ignored.
void TSyst_SystemSetFrm::linkDeliveryBoxes(QCheckBox *clicked)
{
    static const QStringList linked{QStringLiteral("YbszCbm11"), QStringLiteral("YbszCbm12"), QStringLiteral("YbszCbm40")};
    if (!linked.contains(clicked->objectName()))
        return;
    for (const QString &k : linked)
        if (k != clicked->objectName())
            if (auto *other = qobject_cast<QCheckBox *>(m_controls.value(k)))
                other->setChecked(!clicked->isChecked());
}

void TSyst_SystemSetFrm::applyFormColor()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, FormColor);
    setPalette(p);
    setAutoFillBackground(true);
    update();
}

// Returns the control's state in stored form: a tick is "-1", no tick "0", and edits and lists
// give their text unchanged. saveOptions compares these strings with m_shown. An unknown key gives
// an empty string, since qobject_cast accepts null.
QString TSyst_SystemSetFrm::optionValue(const QString &key) const
{
    QWidget *w = m_controls.value(key);
    if (auto *cb = qobject_cast<QCheckBox *>(w))
        return cb->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return {};
}

// Reads the stored rows first, then fills each control and takes its value as the baseline in
// m_shown. onFormShow calls it on each showing with an open connection, so option changes that
// were not saved are replaced by the stored values.
void TSyst_SystemSetFrm::loadOptions()
{
    m_loading = true;
    auto setValue = [this](const SystemOptionDef &d, const QString &value) {
        QWidget *w = m_controls.value(d.key);
        if (auto *cb = qobject_cast<QCheckBox *>(w)) {
            bool ok = false;
            const bool on = OptionFlag(value, &ok);
            if (!ok) {
                // One unreadable row must not keep the others from showing.
                qWarning("option %s: \"%s\" is not a flag; shown as stored before", qPrintable(d.key), qPrintable(value));
                return;
            }
            cb->setChecked(on);
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setText(value);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // An empty list is saved as "0": it shows empty again, and a source-document type is
            // locked only once one of its own values is chosen.
            const QString shown = value.trimmed() == QLatin1String("0") ? QString() : value;
            // A stored value that isn't among the entries is added, so that it shows and is
            // written back unchanged on the next save.
            if (c->findText(shown) < 0)
                c->addItem(shown);
            c->setCurrentText(shown);
            // The test uses d.values, not the list's entries, so a value added just above leaves
            // the control enabled. It also lifts a lock left by a choice that was never saved.
            if (d.key == QLatin1String("YbszCbm7") || d.key == QLatin1String("YbszCbm10"))
                c->setEnabled(!d.values.contains(shown.trimmed()));
        }
    };
    QHash<QString, QString> stored;
    try {
        auto r = CON().exec(systemset::OptionsSql());
        while (r.next())
            stored.insert(r.value(0).toString().trimmed().toLower(), r.value(1).toString());
    } catch (...) {
        // Left set, the flag would keep later user changes from bringing up the Save button.
        m_loading = false;
        throw;
    }
    for (const SystemOptionDef &d : m_defs) {
        // The initial value goes in first, so it stays when the key has no row or its flag can't
        // be read.
        setValue(d, d.initial);
        const auto it = stored.constFind(d.key.toLower());
        if (it != stored.cend())
            setValue(d, *it);
        // The baseline is read back from the control, not taken from the row: a stored "true"
        // becomes "-1", so the mere difference in spelling isn't logged as a change.
        m_shown.insert(d.key, optionValue(d.key));
    }
    m_loading = false;
    setSaveVisible(false);
}

// Writes every option of the edition, changed or not, so keys without a row get one with the value
// on screen. m_shown serves only to name the changed labels in the operation log.
void TSyst_SystemSetFrm::saveOptions()
{
    db::Connection &con = CON();
    db::Transaction tx(con);
    QStringList changed;
    for (const SystemOptionDef &d : m_defs) {
        const QString value = optionValue(d.key);
        if (m_shown.value(d.key) != value)
            changed << d.label;
        SaveOption(con, d.key, value);
    }
    // Which options the user changed, written once they are saved.
    if (!changed.isEmpty())
        WriteOperationLog(QStringLiteral("修改系统选项：") + changed.join(u','));
    tx.commit();
    // The baseline moves only after the commit. If something throws before it, the next attempt
    // still logs the same options as changed.
    for (const SystemOptionDef &d : m_defs)
        m_shown.insert(d.key, optionValue(d.key));
}

// Loads one year's periods and discards unsaved changes of the year shown before; a caller that
// wants to keep them must not call it. The query parameter y, not the spin box, tells
// periodsRefusal which year the cache holds.
void TSyst_SystemSetFrm::showYear(int year)
{
    if (KjqjQry->isActive() && KjqjQry->updatesPending())
        KjqjQry->cancelUpdates();
    KjqjQry->close();
    KjqjQry->setConnection(&CON());
    KjqjQry->setSql(systemset::PeriodsOfYearSql());
    KjqjQry->setParam(QStringLiteral("y"), QString::number(year));
    KjqjQry->setCachedUpdates(true);
    KjqjQry->open();
    if (YearEdt->value() != year) {
        // Without the flag, setValue would fire valueChanged and load the same year a second time.
        m_loading = true;
        YearEdt->setValue(year);
        m_loading = false;
    }
    StartDateEdt->setDate(QDate(year, 1, 1));
}

// Passes the ids already in the cache to MissingPeriods and appends only what it returns; the rows
// already there are not rewritten. The new rows stay unsaved until savePeriods.
void TSyst_SystemSetFrm::generatePeriods()
{
    db::Query &q = *KjqjQry;
    q.checkBrowseMode();
    QSet<QString> have;
    for (int i = 0; i < q.recordCount(); ++i)
        have.insert(q.valueAt(i, q.fieldIndex(QStringLiteral("fstrPeriodID"))).toString().trimmed());
    const QList<AccountPeriodRow> missing = MissingPeriods(YearEdt->value(), StartDateEdt->date(), have);
    if (missing.isEmpty()) {
        ShowMsg(QStringLiteral("会计期间已存在！"));
        return;
    }
    for (const AccountPeriodRow &p : missing) {
        q.append();
        q.setValue(QStringLiteral("fstrPeriodID"), p.id);
        q.setValue(QStringLiteral("fdatStart"), p.start);
        q.setValue(QStringLiteral("fdatEnd"), p.end);
        q.setValue(QStringLiteral("fstrIsUsed"), 0);
        q.post();
    }
    q.setSort(QStringLiteral("fstrPeriodID ASC"));
    q.first();
}

void TSyst_SystemSetFrm::deletePeriod()
{
    db::Query &q = *KjqjQry;
    if (!q.isActive() || q.isEmpty())
        return;
    // A period that may not go is refused before the question, which only a deletion asks.
    const QString id = q.value(QStringLiteral("fstrPeriodID")).toString().trimmed();
    const bool closed = q.value(QStringLiteral("fstrIsUsed")).toInt() != 0;
    const bool marked = q.value(QStringLiteral("fbitIsYSK")).toInt() != 0 || q.value(QStringLiteral("fbitIsYFK")).toInt() != 0;
    // Any one of these stops the deletion: a closed period, one with fbitIsYSK or fbitIsYFK set,
    // or the current period. An empty CurrentPeriodId is left out of the test and blocks no row.
    if (closed || marked || (!CurrentPeriodId.isEmpty() && id == CurrentPeriodId.trimmed())) {
        ShowMsg(QStringLiteral("会计期间") + id + QStringLiteral("已结帐或已使用,不能删除！"));
        return;
    }
    if (!AskYesNo(PeriodQuestion))
        return;
    q.checkBrowseMode();
    // Removes the row from the cache only; the database follows when savePeriods applies the
    // updates.
    q.deleteRecord();
}

// Read-only belongs to the whole column, so it is set again for each current row: on a closed
// period both date columns lock, on an open one or an empty set they unlock. That is why it hangs
// on both currentChanged and rowsReset.
void TSyst_SystemSetFrm::lockClosedDates()
{
    const db::Query &q = *KjqjQry;
    const bool closed = q.isActive() && !q.isEmpty() && q.value(QStringLiteral("fstrIsUsed")).toInt() != 0;
    for (const char *field : {"fdatStart", "fdatEnd"})
        if (widgets::GridColumn *c = KjqjGrd->columnByField(QLatin1String(field)))
            c->setReadOnly(closed);
}

// Tests the period set as it would look after saving and returns the message to show, or an empty
// string when nothing stands against it. The checks run in order: changed dates of a closed
// period, overlap, then the login day. savePeriods calls checkBrowseMode first, and another caller
// should do the same.
QString TSyst_SystemSetFrm::periodsRefusal() const
{
    const db::Query &q = *KjqjQry;
    const QString year = q.param(QStringLiteral("y")).toString();
    auto period = [](const QVariant &id, const QVariant &start, const QVariant &end) {
        return AccountPeriodRow{id.toString().trimmed(), db::Field::parseDateTime(start).date(),
                                db::Field::parseDateTime(end).date()};
    };
    // The other years' periods as stored, this year's as they are to be saved.
    QList<AccountPeriodRow> all;
    QHash<QString, AccountPeriodRow> closed;
    bool loginDayHeld = false;
    auto r = CON().exec(systemset::AllPeriodsSql());
    while (r.next()) {
        const AccountPeriodRow p = period(r.value(0), r.value(1), r.value(2));
        // Taken from the stored rows of all years, this tells whether the login day was covered
        // before the edit. If it wasn't, the last check doesn't block the save.
        loginDayHeld = loginDayHeld || PeriodHolds(p, LoginDate);
        // With y at 2024, stored ids that begin with 2024 are left out here; their rows from the
        // cache are added below, so edited dates count and deleted rows don't.
        if (p.id.left(4) != year)
            all << p;
        // Closed is judged by the stored flag, not by the one in the cache.
        if (r.value(3).toInt() != 0)
            closed.insert(p.id, p);
    }
    r.finish();
    auto at = [&q](int row, const char *field) { return q.valueAt(row, q.fieldIndex(QLatin1String(field))); };
    for (int i = 0; i < q.recordCount(); ++i) {
        const AccountPeriodRow p = period(at(i, "fstrPeriodID"), at(i, "fdatStart"), at(i, "fdatEnd"));
        const auto c = closed.constFind(p.id);
        if (c != closed.cend() && (c->start != p.start || c->end != p.end))
            return QStringLiteral("会计期间%1已结帐,不能修改起止日期！").arg(p.id);
        all << p;
    }
    const QString overlap = PeriodOverlap(all);
    if (!overlap.isEmpty())
        return overlap + QStringLiteral(",不能保存！");
    // A change that takes the login day out of every period leaves the day's bills with no month:
    // they could be neither audited nor un-audited until the periods are mended.
    if (loginDayHeld && std::none_of(all.cbegin(), all.cend(), [](const AccountPeriodRow &p) { return PeriodHolds(p, LoginDate); }))
        return QStringLiteral("登录日期%1将不在任何会计期间内,不能保存！").arg(LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    return {};
}

// Saves the cached periods after the question and the checks in periodsRefusal. A refusal returns
// before anything is applied, so the user can correct the dates and try again.
void TSyst_SystemSetFrm::savePeriods()
{
    if (!KjqjQry->isActive() || !AskYesNo(PeriodQuestion))
        return;
    KjqjQry->checkBrowseMode();
    const QString refusal = periodsRefusal();
    if (!refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    // Asked before applyUpdates, since applied changes are no longer pending afterwards.
    const bool changed = KjqjQry->updatesPending();
    try {
        KjqjQry->applyUpdates();
    } catch (const db::DbError &e) {
        qWarning("account periods not saved: %s", qPrintable(e.message()));
        ShowMsg(QStringLiteral("会计期间保存出错！"));
        // Returning here skips the log entry, which would otherwise record a save that failed.
        return;
    }
    // The periods decide which days take audits: the administrator can trace who changed them.
    if (changed)
        WriteOperationLog(QStringLiteral("保存会计期间：") + KjqjQry->param(QStringLiteral("y")).toString());
    KjqjQry->first();
}

// Refreshes the dialog on each showing and does nothing without an open common connection. Options
// are reloaded each time; periods are reloaded unless unsaved changes for the login year are
// waiting.
void TSyst_SystemSetFrm::onFormShow()
{
    if (!CommonConnection() || !CommonConnection()->isOpen())
        return;
    widgets::guarded([&] {
        loadOptions();
        m_loading = true;
        PageControl1->setCurrentIndex(0);
        m_loading = false;
        const int year = LoginDate.isValid() ? LoginDate.year() : QDate::currentDate().year();
        // Under the flag the year changes without valueChanged calling showYear, which would throw
        // away the cached changes before the test below.
        m_loading = true;
        YearEdt->setValue(year);
        m_loading = false;
        // Unsaved period changes stay in the cache between showings.
        if (!KjqjQry->isActive() || !KjqjQry->updatesPending() || KjqjQry->param(QStringLiteral("y")).toString() != QString::number(year))
            showYear(year);
    });
}
