/*
 * Lays out three small item dialogs in code and leaves what was typed in their public controls for
 * the caller to read after the run. Each constructor makes its controls, places them in a grid,
 * wires the buttons and calls FormCreate last, when the controls exist. The change dialog alone
 * goes further: it checks the position before accepting, places itself on show and lets Enter step
 * through its boxes.
 */
#include "jobticket/Manu_FieldItemDialogs.h"
#include "core/DialogService.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace {
// The parent given here owns the control, so nothing is deleted by hand.
QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QPushButton *button(QWidget *parent, const QString &text, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

TManu_LabelEdit_DocuFrm::TManu_LabelEdit_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Manu_LabelEdit_DocuFrm"));
    auto *g = new QGridLayout(this);
    CaptionEdt = edit(this, "CaptionEdt");
    TrailEdt = edit(this, "TrailEdt");
    OkBtn = button(this, QStringLiteral("确定"), "OkBtn");
    g->addWidget(new QLabel(QStringLiteral("标题"), this), 0, 0);
    g->addWidget(CaptionEdt, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("结束"), this), 1, 0);
    g->addWidget(TrailEdt, 1, 1);
    g->addWidget(OkBtn, 2, 1, Qt::AlignRight);
    // OK accepts at once, so an empty caption or end text reaches the caller.
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

TManu_Combox_DocuFrm::TManu_Combox_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Manu_Combox_DocuFrm"));
    auto *g = new QGridLayout(this);
    CaptionEdt = edit(this, "CaptionEdt");
    ContentMemo = new QPlainTextEdit(this);
    ContentMemo->setObjectName(QStringLiteral("ContentMemo"));
    // Tab leaves the memo instead of writing a tab character into a choice; Enter still starts a
    // new line, which is what separates the choices.
    ContentMemo->setTabChangesFocus(true);
    OkBtn = button(this, QStringLiteral("确定"), "OkBtn");
    g->addWidget(new QLabel(QStringLiteral("标题"), this), 0, 0);
    g->addWidget(CaptionEdt, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("内容"), this), 1, 0, Qt::AlignTop);
    g->addWidget(ContentMemo, 1, 1);
    g->addWidget(OkBtn, 2, 1, Qt::AlignRight);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

TManu_TechContentModify_DocuFrm::TManu_TechContentModify_DocuFrm(QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Manu_TechContentModify_DocuFrm"));
    auto *g = new QGridLayout(this);
    IdEdt = edit(this, "IdEdt");
    IdEdt->setReadOnly(true);
    // Disabling also takes the box out of the focus chain, so neither Tab nor Enter stops on it.
    IdEdt->setEnabled(false);
    NameEdt = edit(this, "NameEdt");
    PosEdt = edit(this, "PosEdt");
    // The position is a plain number: the panel orders its items by it.
    PosEdt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), PosEdt));
    HideChk = new QCheckBox(QStringLiteral("隐藏标题"), this);
    HideChk->setObjectName(QStringLiteral("HideChk"));
    OkBtn = button(this, QStringLiteral("确定"), "OkBtn");
    CloseBtn = button(this, QStringLiteral("关闭"), "CloseBtn");
    g->addWidget(new QLabel(QStringLiteral("编码:"), this), 0, 0);
    // The boxes span two columns because the last row puts one button in each.
    g->addWidget(IdEdt, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("名称:"), this), 1, 0);
    g->addWidget(NameEdt, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("排列位置:"), this), 2, 0);
    g->addWidget(PosEdt, 2, 1, 1, 2);
    g->addWidget(HideChk, 3, 1, 1, 2);
    g->addWidget(OkBtn, 4, 1);
    g->addWidget(CloseBtn, 4, 2);
    // Enter follows this same chain, since keyPressEvent steps with focusNextChild.
    setTabOrder(NameEdt, PosEdt);
    setTabOrder(PosEdt, HideChk);
    setTabOrder(HideChk, OkBtn);
    setTabOrder(OkBtn, CloseBtn);
    connect(OkBtn, &QPushButton::clicked, this, [this] { okClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// The validator's pattern also matches no digits, so an empty position has to be caught here; the
// dialog then stays open with the focus in that box. Nine digits at most, 999999999, still fit a
// 32-bit int.
void TManu_TechContentModify_DocuFrm::okClick()
{
    if (PosEdt->text().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("排列位置不能为空"));
        PosEdt->setFocus();
        return;
    }
    accept();
}

void TManu_TechContentModify_DocuFrm::onFormShow()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        const QRect r = s->geometry();
        // The screen's own left and top are added so the dialog stays on its monitor: a 1920 x
        // 1080 screen starting at x 1920, y 0 gives 2400, 360.
        move(r.left() + r.width() / 4, r.top() + r.height() / 3);
    }
}

void TManu_TechContentModify_DocuFrm::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on from the boxes and the check box; on a button it presses the button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget()
        && !qobject_cast<QPushButton *>(focusWidget())) {
        // The key ends here, because a QDialog answers Enter by clicking its default button, which
        // would close the dialog from the first box.
        focusNextChild();
        return;
    }
    TVazozodarir_FormatAllBillEdtFrm::keyPressEvent(event);
}
