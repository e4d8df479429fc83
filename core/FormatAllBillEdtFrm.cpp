/*
 * Gives small edit dialogs a shared life cycle: set-up runs once through FormCreate, then each
 * show the program asks for centres the window, recolours it and calls the descendant's onFormShow
 * before QDialog handles the event.
 */
#include "core/FormatAllBillEdtFrm.h"
#include "core/BaseFormParts.h"
#include "core/LoginContext.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

TVazozodarir_FormatAllBillEdtFrm::TVazozodarir_FormatAllBillEdtFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vazozodarir_FormatAllBillEdtFrm"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBgr(0xCEDFDE));
    setPalette(p);
    setAutoFillBackground(true);
}

TVazozodarir_FormatAllBillEdtFrm::~TVazozodarir_FormatAllBillEdtFrm() = default;

void TVazozodarir_FormatAllBillEdtFrm::paintWindow()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, FormColor);
    setPalette(p);
}

void TVazozodarir_FormatAllBillEdtFrm::FormCreate()
{
    if (m_created)
        return;
    // Set before the hook runs, so a FormCreate call from inside onFormCreate returns at once.
    m_created = true;
    StyleDataEdits(this, false);
    BuildBaseCaptionBar(this, CaptionBarParts, SavedBounds);
    paintWindow();
    onFormCreate();
}

void TVazozodarir_FormatAllBillEdtFrm::FormShow()
{
    paintWindow();
    onFormShow();
}

void TVazozodarir_FormatAllBillEdtFrm::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, such as restoring a minimised window; it
    // must not recentre the dialog or rerun onFormShow.
    if (!event->spontaneous()) {
        FormCreate();
        // Centred on the screen, as the dialogs of this kind always open.
        if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
        FormShow();
    }
    QDialog::showEvent(event);
}

void TVazozodarir_FormatAllBillEdtFrm::keyPressEvent(QKeyEvent *event)
{
    // A key either helper takes stops here, so QDialog's own Enter and Escape handling never sees
    // it.
    if (HandleFormHelpKeys(this, event, true) || HandleEnterMovesOn(this, event))
        return;
    QDialog::keyPressEvent(event);
}
