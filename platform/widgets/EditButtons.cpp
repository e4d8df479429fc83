#include "platform/widgets/EditButtons.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/PickOnlyBox.h"
#include "platform/system/SkinImages.h"
#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPixmap>

namespace widgets {

QImage listArrowGlyph()
{
    const QImage &skin = sys::SkinImages::shared().SkinListArrowBitmap;
    if (!skin.isNull())
        return skin;
    QImage img(9, 6, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.drawPolygon(QPolygonF({QPointF(0.5, 1), QPointF(8.5, 1), QPointF(4.5, 5.5)}));
    return img;
}

bool isOpenKey(QKeyCombination key)
{
    const Qt::KeyboardModifiers mods = key.keyboardModifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Down && mods == Qt::AltModifier) || (key.key() == Qt::Key_F2 && mods == Qt::NoModifier);
}

int keyOpenedButton(const QList<EditButton> &buttons, QKeyCombination key)
{
    if (!isOpenKey(key))
        return -1;
    int first = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        if (!buttons[i].visible)
            continue;
        if (buttons[i].style == EditButtonStyle::DropDown)
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

namespace {
class SideButtonKeys : public QObject
{
public:
    SideButtonKeys(QWidget *edit, QAbstractButton *button) : QObject(edit), m_button(button) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Shown within its window: a window not yet on screen still takes its keys.
        const bool press = e->type() == QEvent::KeyPress;
        if ((!press && e->type() != QEvent::ShortcutOverride) || !m_button || !m_button->isVisibleTo(m_button->window())
            || !m_button->isEnabled())
            return false;
        const QKeyCombination key = static_cast<QKeyEvent *>(e)->keyCombination();
        if (!isOpenKey(key)) {
            // A read-only box its button fills (the bill's customer, say): a character typed
            // there is told how the box is filled rather than lost without a word.
            if (auto *line = qobject_cast<QLineEdit *>(parent()); press && line && line->isReadOnly())
                sayPickOnlyBox(line, static_cast<QKeyEvent *>(e));
            return false;
        }
        // The edit goes before a shortcut another button of the window holds on the same key
        // (the ticket's paper picker on F2): the key press then comes to the edit.
        if (!press) {
            e->accept();
            return true;
        }
        // An edit with buttons of its own (a list inside it) opens that list: the button beside
        // it (a picker of the whole register, say) is the click's.
        if (auto *own = qobject_cast<DbEditBase *>(parent()); own && keyOpenedButton(own->editButtons(), key) >= 0)
            return false;
        m_button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
};
} // namespace

void openWithKeys(QWidget *edit, QAbstractButton *button)
{
    edit->setProperty("sidePicker", QVariant::fromValue(static_cast<QObject *>(button)));
    edit->installEventFilter(new SideButtonKeys(edit, button));
}

QIcon editButtonIcon(const EditButton &button)
{
    const int w = 16, h = 16;
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (button.style) {
    case EditButtonStyle::DropDown: {
        const QImage g = listArrowGlyph();
        p.drawImage(QPoint((w - g.width()) / 2, (h - g.height()) / 2), g);
        break;
    }
    case EditButtonStyle::Plus:
        p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.6));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        p.drawLine(QPointF(8, 4), QPointF(8, 12));
        break;
    case EditButtonStyle::Ellipsis:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x33, 0x33, 0x33));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(4.0 + 4.0 * i, 11), 1.1, 1.1);
        break;
    case EditButtonStyle::Glyph:
        if (!button.glyph.isNull()) {
            const QImage g = button.glyph.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawImage(QPoint((w - g.width()) / 2, (h - g.height()) / 2), g);
        }
        break;
    }
    p.end();
    return QIcon(pm);
}

} // namespace widgets
