/*
 * Builds a two-page window over the settings row and keeps its buttons in step with that row's
 * edit state. The number and check boxes are bound to FzSetQry, but the method radio buttons are
 * not: onFormShow sets them from the flag columns and Save writes them back just before the post.
 * Ticking a method in the full edition calls ensureEditing, and the resulting state change reaches
 * updateButtons through FzSetDbs, which swaps the close button for the save button. The query must
 * exist before the pages are built, and its data is read when the window is shown.
 */
#include "masterdata/Manu_DisplaySet_DocuUnt.h"
#include "core/AppErrorHandler.h"
#include "core/Edition.h"
#include "core/MasterDetailDataSet.h"
#include "masterdata/Manu_DisplaySet_Rules.h"
#include "platform/data/Query.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Position matters: onFormShow and Save pair these names by index with WebLengthBtn, WebFixedBtn,
// FormsBtn and FixedBtn, so index 2, fbitYb1, belongs to FormsBtn. Reordering one list without the
// others would store a method under another method's flag.
const QStringList kFlagFields{QStringLiteral("fbitnYb1"), QStringLiteral("fbitnYb2"), QStringLiteral("fbitYb1"),
                              QStringLiteral("fbitYb2")};
}

TManu_DisplaySet_DocuFrm::TManu_DisplaySet_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TManu_DisplaySet_DocuFrm"));
    setWindowTitle(QStringLiteral("放张设置"));
    // Read first, because the edition decides what the page builders create. In the simple edition
    // FormsBtn and FixedBtn stay null, so code that touches them has to check m_simple.
    m_simple = IsSimpleEdition();
    FzSetQry = new db::Query(this);
    FzSetQry->setObjectName(QStringLiteral("FzSetQry"));
    // Fills the key and the default flags as soon as a row is inserted, before the values entered
    // by the user are posted.
    FzSetQry->on(db::DataSet::Event::AfterInsert, [this](db::DataSet &ds) { fzset::SetNewRowDefaults(ds, m_simple); });
    FzSetDbs = new TDataSource(this);
    FzSetDbs->setObjectName(QStringLiteral("FzSetDbs"));
    FzSetDbs->setDataSet(FzSetQry);
    // SaveBtn and CloseBtn are still null at this point and updateButtons uses both without a
    // check, so the query must not be opened before the bottom row exists.
    connect(FzSetDbs, &TDataSource::stateChange, this, [this] { updateButtons(); });

    auto *outer = new QVBoxLayout(this);
    auto *headers = new QHBoxLayout;
    headers->setSpacing(0);
    TabHeader1 = new QToolButton(this);
    TabHeader1->setObjectName(QStringLiteral("TabHeader1"));
    TabHeader1->setText(QStringLiteral("轮转印刷"));
    TabHeader2 = new QToolButton(this);
    TabHeader2->setObjectName(QStringLiteral("TabHeader2"));
    TabHeader2->setText(QStringLiteral("胶印"));
    for (QToolButton *h : {TabHeader1, TabHeader2}) {
        h->setFixedSize(172, 21);
        h->setAutoRaise(true);
        headers->addWidget(h);
    }
    headers->addStretch();
    outer->addLayout(headers);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFrameShape(QFrame::Box);
    // The order of the two pages fixes the indexes passed to showPage: 0 is the web page, 1 the
    // offset page.
    PageControl1->addWidget(buildWebPage(m_simple));
    PageControl1->addWidget(buildOffsetPage(m_simple));
    outer->addWidget(PageControl1, 1);
    connect(TabHeader1, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(TabHeader2, &QToolButton::clicked, this, [this] { showPage(1); });

    bottomPnl = new QFrame(this);
    bottomPnl->setObjectName(QStringLiteral("bottomPnl"));
    auto *row = new QHBoxLayout(bottomPnl);
    row->addStretch();
    SaveBtn = new QPushButton(QStringLiteral("保存"), bottomPnl);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    CloseBtn = new QPushButton(QStringLiteral("关闭"), bottomPnl);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CancelBtn = new QPushButton(QStringLiteral("取消"), bottomPnl);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton *b : {SaveBtn, CloseBtn, CancelBtn}) {
        // In a dialog, an auto-default button would be pressed by Enter typed in a number box.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    outer->addWidget(bottomPnl);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { Save(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { dropAndClose(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { dropAndClose(); });
    FormCreate();
    // The query is not open yet, so this starts the window with CloseBtn shown and SaveBtn hidden.
    updateButtons();
}

// Binds one edit box to a column of the settings row; FzSetQry must already be set. The object
// name comes from the column, so fdblnYb1ab gives fdblnYb1abEdt, and a column should therefore
// appear once per window.
QWidget *TManu_DisplaySet_DocuFrm::numberBox(QWidget *parent, const char *field)
{
    auto *e = new widgets::DbEdit(parent);
    e->setObjectName(QLatin1String(field) + QStringLiteral("Edt"));
    e->setDataField(QLatin1String(field));
    e->setDataSet(FzSetQry);
    e->setFixedWidth(70);
    return e;
}

// Stacks the quotation box above the production box. A null productionField, as the simple edition
// passes, leaves out the second row; quoteField must not be null.
QWidget *TManu_DisplaySet_DocuFrm::boxPair(QWidget *parent, const char *quoteField, const char *productionField)
{
    auto *w = new QWidget(parent);
    auto *g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(numberBox(w, quoteField), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("(报价)"), w), 0, 1);
    if (productionField) {
        g->addWidget(numberBox(w, productionField), 1, 0);
        g->addWidget(new QLabel(QStringLiteral("(生产)"), w), 1, 1);
    }
    return w;
}

QRadioButton *TManu_DisplaySet_DocuFrm::methodButton(QWidget *parent, const QString &text, const char *name)
{
    auto *b = new QRadioButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Qt would otherwise group radio buttons with the same parent and refuse to uncheck the ticked
    // one, which both pairButtons and onFormShow need to do.
    b->setAutoExclusive(false);
    return b;
}

void TManu_DisplaySet_DocuFrm::pairButtons(QRadioButton *a, QRadioButton *b)
{
    // The two methods of a group exclude each other; both may be off. A method ticked (by the
    // user or from the row) puts the row into edit state, so the save command shows.
    for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
        // A plain copy, since C++17 does not let a lambda capture a structured binding.
        QRadioButton *o = other;
        connect(self, &QRadioButton::toggled, this, [this, o](bool on) {
            if (!on)
                return;
            // Unchecking the partner emits its own toggled(false), which ends at the test above,
            // so the two handlers do not call each other in a loop.
            o->setChecked(false);
            if (!m_simple)
                ensureEditing();
        });
    }
}

QWidget *TManu_DisplaySet_DocuFrm::buildWebPage(bool simple)
{
    auto *page = new QGroupBox(QStringLiteral("   非样本 "), this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *v = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    auto *least = new widgets::DbCheckBox(QStringLiteral("总伸放小于，则按"), page);
    least->setObjectName(QStringLiteral("fbitnYbChk"));
    least->setDataField(QStringLiteral("fbitnYb"));
    least->setDataSet(FzSetQry);
    top->addWidget(least);
    // The simple edition gets the quotation box alone.
    top->addWidget(boxPair(page, "fdblnYbXb", simple ? nullptr : "fdblnYbXs"));
    top->addStretch();
    v->addLayout(top);
    auto *group = new QGroupBox(QStringLiteral("选择放张方式"), page);
    auto *g = new QGridLayout(group);
    WebLengthBtn = methodButton(group, QStringLiteral("总长度*伸放系数"), "WebLengthBtn");
    WebFixedBtn = methodButton(group, QStringLiteral("固定伸放"), "WebFixedBtn");
    g->addWidget(WebLengthBtn, 0, 0);
    g->addWidget(boxPair(group, "fdblnYb1ab", simple ? nullptr : "fdblnYb1as"), 0, 1);
    g->addWidget(WebFixedBtn, 1, 0);
    g->addWidget(boxPair(group, "fdblnYb2ab", simple ? nullptr : "fdblnYb2as"), 1, 1);
    g->setColumnStretch(2, 1);
    pairButtons(WebLengthBtn, WebFixedBtn);
    v->addWidget(group);
    v->addStretch();
    return page;
}

QWidget *TManu_DisplaySet_DocuFrm::buildOffsetPage(bool simple)
{
    auto *page = new QGroupBox(QStringLiteral("样本"), this);
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *v = new QVBoxLayout(page);
    if (simple) {
        // The simple edition lays four columns out as the terms of one formula. Here fdblYb1as is
        // a percentage, while the full edition below uses the same column as the production box
        // beside FormsBtn, so a stored value reads differently in the two editions.
        auto *line = new QHBoxLayout;
        line->addWidget(new QLabel(QStringLiteral("校版放数"), page));
        line->addWidget(numberBox(page, "fdblYb1ab"));
        line->addWidget(new QLabel(QStringLiteral("* 色数 + 印版放数"), page));
        line->addWidget(numberBox(page, "fdblYb1as"));
        line->addWidget(new QLabel(QStringLiteral("% + 印后放数"), page));
        line->addWidget(numberBox(page, "fdblYb1bb"));
        line->addWidget(new QLabel(QStringLiteral("% + 其他放数"), page));
        line->addWidget(numberBox(page, "fdblYb1bs"));
        line->addWidget(new QLabel(QStringLiteral("%"), page));
        line->addStretch();
        v->addLayout(line);
    }
    auto *top = new QHBoxLayout;
    auto *least = new widgets::DbCheckBox(QStringLiteral("总放张小于，则按"), page);
    least->setObjectName(QStringLiteral("fbitYbChk"));
    least->setDataField(QStringLiteral("fbitYb"));
    least->setDataSet(FzSetQry);
    top->addWidget(least);
    top->addWidget(boxPair(page, "fdblYbXb", simple ? nullptr : "fdblYbXs"));
    top->addStretch();
    v->addLayout(top);
    if (!simple) {
        auto *group = new QGroupBox(QStringLiteral("选择放张方式"), page);
        auto *g = new QGridLayout(group);
        FormsBtn = methodButton(group, QStringLiteral("正/反版放张"), "FormsBtn");
        FixedBtn = methodButton(group, QStringLiteral("固定放张"), "FixedBtn");
        g->addWidget(FormsBtn, 0, 0);
        g->addWidget(boxPair(group, "fdblYb1ab", "fdblYb1as"), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("* 正/反版数 + 自翻版放张"), group), 0, 2);
        g->addWidget(boxPair(group, "fdblYb1bb", "fdblYb1bs"), 0, 3);
        g->addWidget(new QLabel(QStringLiteral("* 自翻版数"), group), 0, 4);
        g->addWidget(FixedBtn, 1, 0);
        g->addWidget(boxPair(group, "fdblYb2ab", "fdblYb2as"), 1, 1);
        g->setColumnStretch(5, 1);
        pairButtons(FormsBtn, FixedBtn);
        v->addWidget(group);
    }
    v->addStretch();
    return page;
}

// Takes 0 or 1, matching the order in which the constructor added the pages.
void TManu_DisplaySet_DocuFrm::showPage(int index)
{
    PageControl1->setCurrentIndex(index);
    // The active header is bold and underlined in the menu-text colour, the other dimmed.
    for (int i = 0; i < 2; ++i) {
        QToolButton *h = i == 0 ? TabHeader1 : TabHeader2;
        QFont f = h->font();
        f.setBold(i == index);
        f.setUnderline(i == index);
        h->setFont(f);
        QPalette p = h->palette();
        p.setColor(QPalette::ButtonText, palette().color(i == index ? QPalette::WindowText : QPalette::Dark));
        h->setPalette(p);
    }
}

void TManu_DisplaySet_DocuFrm::onFormShow()
{
    try {
        fzset::OpenSettings(*FzSetQry);
    } catch (...) {
        ReportApplicationException(std::current_exception());
        // After a failed open the method buttons, the page and the headers keep their earlier
        // state.
        return;
    }
    if (!m_simple) {
        const QList<QRadioButton *> buttons{WebLengthBtn, WebFixedBtn, FormsBtn, FixedBtn};
        for (int i = 0; i < buttons.size(); ++i) {
            const bool on = !FzSetQry->isEmpty() && fzset::FlagOn(*FzSetQry, kFlagFields.at(i));
            // Clearing first makes the next setChecked(true) a real change even if the button was
            // ticked at an earlier showing, so toggled fires and the row enters edit state again.
            // Should both flags of a group be on, the later one wins: with fbitYb1 and fbitYb2
            // set, ticking FixedBtn unticks FormsBtn.
            buttons.at(i)->setChecked(false);
            if (on)
                buttons.at(i)->setChecked(true);
        }
    } else {
        // The simple edition does not load the methods from the row, and these two are the radio
        // buttons it has.
        for (QRadioButton *b : {WebLengthBtn, WebFixedBtn})
            b->setChecked(false);
    }
    showPage(0);
    updateButtons();
}

void TManu_DisplaySet_DocuFrm::ensureEditing()
{
    // A tick made while the query is closed has no row to edit, and a row already being edited
    // needs no second call.
    if (!FzSetQry->isActive() || FzSetQry->isEditing())
        return;
    try {
        FzSetQry->edit();
    } catch (...) {
        // Reported here because this runs inside a signal handler, and exceptions must not travel
        // through Qt's event loop.
        ReportApplicationException(std::current_exception());
    }
}

// SaveBtn and CloseBtn replace each other; CancelBtn stays visible in both states.
void TManu_DisplaySet_DocuFrm::updateButtons()
{
    const bool editing = FzSetQry->isEditing();
    SaveBtn->setVisible(editing);
    CloseBtn->setVisible(!editing);
}

void TManu_DisplaySet_DocuFrm::Save()
{
    if (!FzSetQry->isEditing())
        return;
    try {
        if (!m_simple) {
            // The buttons are not bound to columns, so their states are copied now. Unticked ones
            // are written as 0 too, which clears the method stored before.
            const QList<QRadioButton *> buttons{WebLengthBtn, WebFixedBtn, FormsBtn, FixedBtn};
            for (int i = 0; i < buttons.size(); ++i)
                fzset::SetFlag(*FzSetQry, kFlagFields.at(i), buttons.at(i)->isChecked());
        }
        FzSetQry->post();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // Runs after a failed post as well, so the buttons follow whatever state the query was left
    // in.
    updateButtons();
}

// Serves both CloseBtn and CancelBtn. Pending input is cancelled before closing, so it is not
// carried into the next showing.
void TManu_DisplaySet_DocuFrm::dropAndClose()
{
    if (FzSetQry->isEditing())
        FzSetQry->cancel();
    close();
}
