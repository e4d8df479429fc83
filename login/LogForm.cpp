/*
 * Shows the operation log in a dialog and lets the user filter or delete its entries. The
 * constructor builds and wires the controls; the data is first read when the form is shown,
 * through refresh, which ends in loadList. Filtering saves the conditions from the controls in
 * m_applied, and loadList then asks LogAdmin for the rows. User, workstation and message come from
 * that saved copy, while the dates are read from the controls at every load. m_userIds runs
 * parallel to the user box, so the two must be filled together.
 */
#include "login/LogForm.h"
#include "login/LogForm_Rules.h"
#include "core/CaptionBarSkin.h"
#include "core/DialogService.h"
#include "login/QuvUserControl.h"
#include "platform/data/Connection.h"
#include "platform/widgets/DateBox.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString str(const char *s)
{
    return QString::fromLatin1(s);
}

// The level pictures: a round mark, blue for information, then yellow, orange and red.
QIcon levelIcon(int level)
{
    static const QColor colors[] = {QColor(0x3A, 0x7B, 0xD5), QColor(0xE0, 0xB0, 0x20), QColor(0xE0, 0x70, 0x20),
                                    QColor(0xC8, 0x20, 0x20)};
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Levels outside 0 to 3 are clamped to stay inside the array: 7 is drawn red, -1 blue.
    p.setBrush(colors[qBound(0, level, 3)]);
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return QIcon(pm);
}
} // namespace

// The form keeps a reference to uc, so uc must outlive it. The captions are read from its settings
// once, here.
TLogForm::TLogForm(TQuvUserControl &uc, QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent), m_uc(uc)
{
    const TLogControlFormMSG &t = uc.Settings.Log;
    setObjectName(str("LogForm"));
    // Closing destroys the form, so it must be created with new, and pointers to it are dead after
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(t.WindowCaption);
    resize(760, 480);
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(str(name));
        return l;
    };
    lbDescricao = label("lbDescricao", t.LabelDescricao);
    QFont f = lbDescricao->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lbDescricao->setFont(f);
    lbUsuario = label("lbUsuario", t.LabelUsuario);
    lbData = label("lbData", t.LabelData);
    ComboUsuario = new QComboBox(this);
    ComboUsuario->setObjectName(str("ComboUsuario"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(str("ComboBox1"));
    DBEditEh1 = new QLineEdit(this);
    DBEditEh1->setObjectName(str("DBEditEh1"));
    DBEditEh1->setMaxLength(250);
    m_createdAt = QDateTime::currentDateTime();
    // Milliseconds are dropped because toBound hands this moment out as the end of the range, in
    // whole seconds like its other result, 23:59:59.
    m_createdAt.setTime(QTime(m_createdAt.time().hour(), m_createdAt.time().minute(), m_createdAt.time().second()));
    data1 = new widgets::DateBox(QDate(m_createdAt.date().year(), 1, 1), this);
    data1->setObjectName(str("data1"));
    data2 = new widgets::DateBox(m_createdAt.date(), this);
    data2->setObjectName(str("data2"));
    for (QDateEdit *d : {data1, data2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(str(name));
        // Without this, Enter in a field of the dialog could press one of the buttons.
        b->setAutoDefault(false);
        return b;
    };
    btfiltro = button("btfiltro", t.BtFiltro);
    btexclui = button("btexclui", t.BtExcluir);
    btfecha = button("btfecha", t.BtFechar);
    btfiltro->setEnabled(false);

    DBGrid1 = new QTableWidget(0, 5, this);
    DBGrid1->setObjectName(str("DBGrid1"));
    // loadList fills the columns by number, so this order and its setItem calls must change
    // together.
    DBGrid1->setHorizontalHeaderLabels({t.ColunaNivel, t.ColunaMensagem, t.ColunaUsuario, t.ColunaData, QStringLiteral("计算机名称")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->setColumnWidth(0, 60);
    DBGrid1->setColumnWidth(1, 300);
    DBGrid1->setColumnWidth(2, 90);
    DBGrid1->setColumnWidth(3, 140);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto *top = new QVBoxLayout(this);
    top->addWidget(lbDescricao);
    auto *g = new QGridLayout;
    g->addWidget(lbUsuario, 0, 0);
    g->addWidget(ComboUsuario, 0, 1);
    g->addWidget(label("lbComputador", QStringLiteral("计算机名称:")), 0, 2);
    g->addWidget(ComboBox1, 0, 3);
    g->addWidget(label("lbMensagem", QStringLiteral("信息内容:")), 1, 0);
    g->addWidget(DBEditEh1, 1, 1, 1, 3);
    g->addWidget(lbData, 2, 0);
    auto *dates = new QHBoxLayout;
    dates->addWidget(data1);
    dates->addWidget(new QLabel(QStringLiteral("—"), this));
    dates->addWidget(data2);
    dates->addStretch(1);
    g->addLayout(dates, 2, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    top->addLayout(g);
    top->addWidget(DBGrid1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btfiltro);
    buttons->addWidget(btexclui);
    buttons->addWidget(btfecha);
    top->addLayout(buttons);

    // Any change of a condition offers the filter again.
    auto changed = [this] { btfiltro->setEnabled(true); };
    // Connected only after the start dates are set, so building the form leaves btfiltro disabled.
    connect(ComboUsuario, &QComboBox::currentIndexChanged, this, changed);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, changed);
    connect(DBEditEh1, &QLineEdit::textChanged, this, changed);
    connect(data1, &QDateEdit::dateChanged, this, changed);
    connect(data2, &QDateEdit::dateChanged, this, changed);
    connect(btfiltro, &QPushButton::clicked, this, &TLogForm::btfiltroClick);
    connect(btexclui, &QPushButton::clicked, this, &TLogForm::btexcluiClick);
    connect(btfecha, &QPushButton::clicked, this, &QDialog::close);
    // The edit dialog's caption bar, colours and keys (the caption bar keeps the content below itself).
    FormCreate();
}

void TLogForm::onFormShow()
{
    // A form that is hidden and shown again keeps its choices and list, since only the first
    // showing loads them.
    if (!m_shown) {
        m_shown = true;
        refresh();
    }
}

void TLogForm::refresh()
{
    // Clearing and filling the boxes would emit currentIndexChanged and enable btfiltro; the
    // blockers hold the signals back until refresh returns.
    const QSignalBlocker b1(ComboUsuario), b2(ComboBox1);
    ComboUsuario->clear();
    ComboBox1->clear();
    // Id 0 pairs with the "所有用户" entry at index 0. The loop below appends one id and one name per
    // row, which keeps the positions equal.
    m_userIds = {0};
    ComboUsuario->addItem(QStringLiteral("所有用户"));
    ComboBox1->addItem(QStringLiteral("所有计算机"));
    if (m_uc.Connection) {
        auto r = m_uc.Connection->exec(
            logform::UsersSql().arg(m_uc.UserTableName));
        while (r.next()) {
            m_userIds << r.value(0).toInt();
            ComboUsuario->addItem(r.value(1).toString());
        }
        ComboBox1->addItems(LogAdmin(m_uc).computers());
    }
    ComboUsuario->setCurrentIndex(0);
    ComboBox1->setCurrentIndex(0);
    // Matches the boxes just set back to their first entries, so the load below is not narrowed by
    // an earlier filter.
    m_applied = {};
    loadList();
}

QDateTime TLogForm::fromBound() const
{
    return QDateTime(data1->date(), QTime(0, 0, 0));
}

QDateTime TLogForm::toBound() const
{
    // The range ends at the moment the viewer was made until another day is chosen, which
    // then counts to its end.
    if (data2->date() == m_createdAt.date())
        return m_createdAt;
    return QDateTime(data2->date(), QTime(23, 59, 59));
}

LogFilter TLogForm::currentFilter() const
{
    LogFilter f;
    f.from = fromBound();
    f.to = toBound();
    const int u = ComboUsuario->currentIndex();
    // Index 0 and the -1 of an empty box both give id 0. Index 2 gives m_userIds.at(2), the second
    // user read by refresh.
    f.userId = u > 0 && u < m_userIds.size() ? m_userIds.at(u) : 0;
    // The first entry is a caption and not a workstation name, so it must not reach the filter as
    // text.
    f.computer = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText().trimmed() : QString();
    f.message = DBEditEh1->text().trimmed();
    return f;
}

QString TLogForm::momentText(const QString &data)
{
    const QDateTime m = ParseLogMoment(data);
    return m.isValid() ? m.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : data;
}

void TLogForm::loadList()
{
    // Works on a copy, so the dates put in below do not alter m_applied.
    LogFilter f = m_applied;
    f.from = fromBound();
    f.to = toBound();
    const QList<LogRow> rows = LogAdmin(m_uc).rows(f);
    // Going through zero rows discards the old items before the new rows are made.
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const LogRow &row = rows.at(r);
        // A missing level counts as 0 and gets the blue mark.
        const int level = row.level.isNull() ? 0 : row.level.toInt();
        auto *lv = new QTableWidgetItem(levelIcon(level), QString());
        // Keeps the level as read, while the icon shows it clamped: a level of 5 is stored as 5
        // beside a red mark.
        lv->setData(Qt::UserRole, level);
        DBGrid1->setItem(r, 0, lv);
        DBGrid1->setItem(r, 1, new QTableWidgetItem(row.message));
        DBGrid1->setItem(r, 2, new QTableWidgetItem(row.userName));
        auto *d = new QTableWidgetItem(momentText(row.data));
        // The stored text stays with the cell, because momentText may have reformatted what is
        // displayed.
        d->setData(Qt::UserRole, row.data);
        DBGrid1->setItem(r, 3, d);
        DBGrid1->setItem(r, 4, new QTableWidgetItem(row.computer));
    }
}

void TLogForm::btfiltroClick()
{
    btfiltro->setEnabled(false);
    // Must come before loadList, which takes user, workstation and message from m_applied.
    m_applied = currentFilter();
    loadList();
}

void TLogForm::btexcluiClick()
{
    // Any answer but yes leaves the log, the list and the button as they are.
    if (!AskYesNo(deleteQuestion()))
        return;
    btfiltro->setEnabled(false);
    if (m_uc.Connection)
        LogAdmin(m_uc).deleteRows(currentFilter());
    loadList();
}
