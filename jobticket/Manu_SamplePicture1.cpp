/*
 * Edits one item's sample card in a window that is kept and shown again for other items. Each
 * showing loads the stored card or starts a new one from the Card... values, and the state set
 * there decides whether a save inserts or updates and whether closing asks a question. The pickers
 * and the picture loader change only the boxes and members; nothing reaches the database before
 * Save, which builds the whole card from them. Both ways of closing go through mayClose.
 */
#include "jobticket/Manu_SamplePicture1.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "jobticket/Manu_SamplePicture.h"
#include "jobticket/Manu_WorkBillsView_Rules.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/Choice_Technics.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/EditButtonKeys.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The parent owns the box, so the form has nothing to delete.
QLineEdit *edit(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

QToolButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    return b;
}
} // namespace

TManu_SamplePicture1Frm::TManu_SamplePicture1Frm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Manu_SamplePicture1Frm"));
    setWindowTitle(QStringLiteral("样图"));
    auto *grid = new QGridLayout;
    int row = 0;
    // Adds the next grid row, so the order of the calls below is the order on screen. The button
    // column stays empty for boxes without a picker.
    const auto put = [&](const QString &caption, QLineEdit *e, QToolButton *b = nullptr) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(e, row, 1);
        if (b)
            grid->addWidget(b, row, 2);
        ++row;
    };
    CustomerNameEdt = edit(this, "CustomerNameEdt", true);
    CustomerIdEdt = edit(this, "CustomerIdEdt", true);
    CpNameEdt = edit(this, "CpNameEdt", true);
    CpIdEdt = edit(this, "CpIdEdt", true);
    CpStyleEdt = edit(this, "CpStyleEdt", true);
    CutSizeEdt = edit(this, "CutSizeEdt", false);
    PiecesEdt = edit(this, "PiecesEdt", false);
    AccessoryEdt = edit(this, "AccessoryEdt", true);
    MatNameEdt = edit(this, "MatNameEdt", true);
    GxEdt = edit(this, "GxEdt", true);
    MemoEdt = edit(this, "MemoEdt", false);
    SentDateEdt = edit(this, "SentDateEdt", false);
    SentDateEdt->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    AccessoryBtn = button(this, "AccessoryBtn", QStringLiteral("…"));
    MatBtn = button(this, "MatBtn", QStringLiteral("…"));
    GxBtn = button(this, "GxBtn", QStringLiteral("…"));
    put(QStringLiteral("客户名称"), CustomerNameEdt);
    put(QStringLiteral("客户编号"), CustomerIdEdt);
    put(QStringLiteral("印件名称"), CpNameEdt);
    put(QStringLiteral("印件编号"), CpIdEdt);
    put(QStringLiteral("印件规格"), CpStyleEdt);
    put(QStringLiteral("开料尺寸"), CutSizeEdt);
    put(QStringLiteral("拼数"), PiecesEdt);
    put(QStringLiteral("附件"), AccessoryEdt, AccessoryBtn);
    put(QStringLiteral("材料类型"), MatNameEdt, MatBtn);
    put(QStringLiteral("后道加工"), GxEdt, GxBtn);
    put(QStringLiteral("备注"), MemoEdt);
    put(QStringLiteral("送样日期"), SentDateEdt);
    // These read-only boxes send their keys through eventFilter, which opens the matching picker
    // on F2.
    for (QLineEdit *e : {AccessoryEdt, MatNameEdt, GxEdt})
        e->installEventFilter(this);

    PictureBox = new QGroupBox(QStringLiteral("贴样处(图片大小1M以内)"), this);
    PictureBox->setObjectName(QStringLiteral("PictureBox"));
    Image1 = new QLabel(PictureBox);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The picture is stretched to the label's size, whatever its own proportions are.
    Image1->setScaledContents(true);
    Image1->setMinimumSize(320, 260);
    auto *pictureBox = new QVBoxLayout(PictureBox);
    pictureBox->addWidget(Image1);

    LoadBtn = button(this, "LoadBtn", QStringLiteral("载入图片"));
    SaveBtn = button(this, "SaveBtn", QStringLiteral("保存"));
    SaveBtn->setToolTip(QStringLiteral("Post"));
    CloseBtn = button(this, "CloseBtn", QStringLiteral("关闭"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LoadBtn);
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CloseBtn);
    auto *body = new QHBoxLayout;
    body->addLayout(grid);
    body->addWidget(PictureBox, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(body);
    outer->addLayout(buttons);

    connect(AccessoryBtn, &QToolButton::clicked, this, [this] { PickMaterial(true); });
    connect(MatBtn, &QToolButton::clicked, this, [this] { PickMaterial(false); });
    connect(GxBtn, &QToolButton::clicked, this, [this] { PickProcesses(); });
    // The three boxes are filled by their pickers: F2 opens one, a character typed says so.
    for (auto [box, picker] : {std::pair{AccessoryEdt, AccessoryBtn}, {MatNameEdt, MatBtn}, {GxEdt, GxBtn}})
        widgets::openWithKeys(box, picker);
    connect(LoadBtn, &QToolButton::clicked, this, [this] { LoadPicture(); });
    connect(SaveBtn, &QToolButton::clicked, this, [this] { Save(); });
    connect(CloseBtn, &QToolButton::clicked, this, &QWidget::close);
    // No card is loaded yet, so saving starts switched off; onFormShow sets the real state.
    setState(State::Browsing);
    FormCreate();
}

// The state is changed only through here, so that the save button stays in step with it: off while
// browsing, on for a new or a stored card.
void TManu_SamplePicture1Frm::setState(State s)
{
    m_state = s;
    SaveBtn->setEnabled(s != State::Browsing);
}

// Empty or undecodable bytes clear the label and hide it, so a picture shown before cannot remain.
void TManu_SamplePicture1Frm::showPicture(const QByteArray &bytes)
{
    QImage img;
    if (!bytes.isEmpty() && img.loadFromData(bytes)) {
        Image1->setPixmap(QPixmap::fromImage(img));
        Image1->show();
    } else {
        Image1->setPixmap(QPixmap());
        Image1->hide();
    }
}

// Has three outcomes: a blank item number leaves an empty card that cannot be saved, a stored card
// is opened for editing, and an item without a card gets a new one filled from the caller's
// values. The caller must therefore set the Card... members before showing the window.
void TManu_SamplePicture1Frm::onFormShow()
{
    // Every showing reads the card again: unsaved changes of an earlier showing are dropped.
    m_picture.clear();
    // Only the branch that finds a stored card calls showPicture, so without this the last item's
    // picture would still be visible for a new card.
    Image1->hide();
    samplecard::Card card;
    QByteArray stored;
    if (CardProductId.trimmed().isEmpty()) {
        // No item named: nothing to keep a card for.
        setState(State::Browsing);
    } else if (samplecard::Load(CON(), CardProductId, &card, &stored)) {
        showPicture(stored);
        setState(State::Editing);
    } else {
        card.productId = CardProductId.trimmed();
        card.productName = CardProductName;
        card.productStyle = CardProductStyle;
        card.customerId = CardCustomerId;
        card.customerName = CardCustomerName;
        card.memo = CardMemo;
        // The making time is the login date at midnight, not the clock time.
        card.madeAt = QDateTime(LoginDate, QTime(0, 0));
        card.madeBy = LoginUserName;
        setState(State::Inserting);
    }
    // Every branch ends here, so all boxes are overwritten and nothing typed for another item
    // survives.
    CustomerNameEdt->setText(card.customerName);
    CustomerIdEdt->setText(card.customerId);
    CpNameEdt->setText(card.productName);
    CpIdEdt->setText(card.productId);
    CpStyleEdt->setText(card.productStyle);
    CutSizeEdt->setText(card.cutSize);
    // Zero pieces are shown as an empty box, and Save reads an empty box back as 0.
    PiecesEdt->setText(card.pieces != 0 ? QString::number(card.pieces) : QString());
    AccessoryEdt->setText(card.accessory);
    MatNameEdt->setText(card.materialName);
    GxEdt->setText(card.processes);
    MemoEdt->setText(card.memo);
    SentDateEdt->setText(card.sampleSent.isValid() ? card.sampleSent.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    // These three have no box of their own. They are kept here so that Save can put them back into
    // the card; otherwise a save would lose them.
    m_materialId = card.materialId;
    m_madeAt = card.madeAt;
    m_madeBy = card.madeBy;
    CutSizeEdt->setFocus();
}

// Takes the name in the picker's current row. A cancelled picker or an empty list leaves the boxes
// as they were.
void TManu_SamplePicture1Frm::PickMaterial(bool accessory)
{
    auto *picker = qobject_cast<TChoice_SelProductFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelProductFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const db::DataSet *q = picker->dataSet();
    if (!q || !q->isActive() || q->isEmpty())
        return;
    const QString name = q->value(QStringLiteral("fstrProductName")).toString().trimmed();
    // An accessory is kept by name alone. The material also keeps its number, and the two must
    // change together because Save writes both.
    if (accessory) {
        AccessoryEdt->setText(name);
    } else {
        m_materialId = q->value(QStringLiteral("fstrProductID")).toString().trimmed();
        MatNameEdt->setText(name);
    }
}

// The ticked rows replace the whole text of the box; they are not added to what it held.
void TManu_SamplePicture1Frm::PickProcesses()
{
    auto *picker = qobject_cast<TChoice_Technics1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Technics1Frm")));
    if (!picker)
        return;
    picker->setWindowTitle(QStringLiteral("工序"));
    // The picker is shared: a quotation's booklet part must not decide the variants offered here.
    picker->SampleBook = false;
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    QStringList names;
    for (const QVariantMap &row : picker->tickedRows())
        names << row.value(QStringLiteral("fstrGxName")).toString();
    GxEdt->setText(samplecard::JoinProcesses(names));
}

// The picture is only held and shown here; Save writes it. An unreadable or oversized file arrives
// as empty bytes and gets the same message as a wrong format, and a refused file leaves the
// earlier picture in place.
void TManu_SamplePicture1Frm::LoadPicture()
{
    const QString file = ChooseSamplePictureFile(this);
    if (file.isEmpty())
        return;
    const QByteArray bytes = ReadSamplePictureFile(file);
    if (!IsAcceptableSamplePicture(bytes)) {
        ShowMsg(QStringLiteral("样图只能是不超过1MB的JPG图片"));
        return;
    }
    m_picture = bytes;
    showPicture(bytes);
}

// Both typed values are checked before anything is written, so a refusal leaves the stored card,
// the state and the pending picture untouched.
bool TManu_SamplePicture1Frm::Save()
{
    if (m_state == State::Browsing)
        return false;
    samplecard::Card card;
    card.productId = CpIdEdt->text().trimmed();
    card.productName = CpNameEdt->text().trimmed();
    card.productStyle = CpStyleEdt->text().trimmed();
    card.customerId = CustomerIdEdt->text().trimmed();
    card.customerName = CustomerNameEdt->text().trimmed();
    card.accessory = AccessoryEdt->text().trimmed();
    card.memo = MemoEdt->text().trimmed();
    card.cutSize = CutSizeEdt->text().trimmed();
    card.processes = GxEdt->text();
    card.materialId = m_materialId;
    card.materialName = MatNameEdt->text().trimmed();
    card.madeAt = m_madeAt;
    card.madeBy = m_madeBy;
    bool ok = true;
    const QString pieces = PiecesEdt->text().trimmed();
    // An empty box gives 0 with ok still true, "2.5" gives 2.5, and "abc" clears ok and is refused
    // below.
    card.pieces = pieces.isEmpty() ? 0 : pieces.toDouble(&ok);
    if (!ok) {
        ShowMsg(QStringLiteral("拼数必须是数字"));
        PiecesEdt->setFocus();
        return false;
    }
    const QString sent = SentDateEdt->text().trimmed();
    if (!sent.isEmpty()) {
        // Text that is not a real day gives an invalid date: 2024-02-30 is refused just like
        // letters. An empty box skips the check and leaves the date unset.
        const QDate d = QDate::fromString(sent, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) {
            ShowMsg(QStringLiteral("送样日期格式为YYYY-MM-DD"));
            SentDateEdt->setFocus();
            return false;
        }
        card.sampleSent = QDateTime(d, QTime(0, 0));
    }
    SetBusyCursor(true);
    try {
        // When this throws, the cursor is restored and the error goes on to the caller. The lines
        // after the block are then skipped, so a new card stays new, its picture stays pending,
        // and another save can try again.
        samplecard::Save(CON(), card, m_state == State::Inserting, m_picture);
    } catch (...) {
        SetBusyCursor(false);
        throw;
    }
    SetBusyCursor(false);
    m_picture.clear();
    // The card exists now: the next save must not insert it again, and closing no longer asks.
    setState(State::Editing);
    return true;
}

// Only a new card asks. Yes closes only if the save succeeds, No drops the card, and any other
// answer keeps the window open.
bool TManu_SamplePicture1Frm::mayClose()
{
    if (m_state == State::Inserting) {
        switch (AskYesNoCancel(QStringLiteral("当前数据正在编辑，保存吗？"))) {
        case AnswerYes:
            if (!Save())
                return false;
            break;
        case AnswerNo:
            break;
        default:
            return false;
        }
    }
    // With the state back to browsing, a second pass through here during the same closing does not
    // ask again.
    setState(State::Browsing);
    return true;
}

void TManu_SamplePicture1Frm::closeEvent(QCloseEvent *event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    TVazozodarir_FormatAllBillEdtFrm::closeEvent(event);
}

// The dialog's cancel path asks the same question as closing the window does.
void TManu_SamplePicture1Frm::reject()
{
    if (mayClose())
        TVazozodarir_FormatAllBillEdtFrm::reject();
}

bool TManu_SamplePicture1Frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        if (watched == AccessoryEdt)
            PickMaterial(true);
        else if (watched == MatNameEdt)
            PickMaterial(false);
        else if (watched == GxEdt)
            PickProcesses();
        else
            return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
        // The key is used up here, so the box does not see it as well.
        return true;
    }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}
