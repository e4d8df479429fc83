#include "platform/widgets/PickOnlyBox.h"
#include "platform/widgets/FigureBox.h"
#include "platform/widgets/UiErrors.h"
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

namespace widgets {

namespace {

const char *const saidProperty = "pickOnlySaid";

// Forgets the word said in a box when the focus leaves it, so the next stay is told again.
class ForgetOnLeave : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The word's own message box takes the focus for a moment: that is no leaving.
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                watched->setProperty(saidProperty, false);
        }
        return false;
    }
};

ForgetOnLeave *forgetter()
{
    static ForgetOnLeave f;
    return &f;
}

QGridLayout *gridHolding(QLayout *layout, const QWidget *box, int *index)
{
    if (!layout)
        return nullptr;
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        for (int i = 0; i < grid->count(); ++i) {
            QLayoutItem *item = grid->itemAt(i);
            if (item->widget() == box) {
                *index = i;
                return grid;
            }
        }
    }
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *inner = layout->itemAt(i)->layout())
            if (QGridLayout *g = gridHolding(inner, box, index))
                return g;
    return nullptr;
}

} // namespace

QString boxCaption(const QWidget *box)
{
    if (!box)
        return {};
    // A box without a label of its own (beside another under one caption) is named for the clerk.
    if (!box->accessibleName().isEmpty())
        return box->accessibleName();
    for (const QLabel *l : box->window()->findChildren<QLabel *>())
        if (l->buddy() == box)
            return l->text().remove(u'&').remove(u':').remove(u'：').trimmed();
    int index = -1;
    QWidget *parent = box->parentWidget();
    if (QGridLayout *grid = parent ? gridHolding(parent->layout(), box, &index) : nullptr) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        for (int c : {column - 1, 0})
            if (c >= 0 && c < column)
                if (QLayoutItem *left = grid->itemAtPosition(row, c))
                    if (auto *l = qobject_cast<QLabel *>(left->widget()))
                        return l->text().remove(u'&').remove(u':').remove(u'：').trimmed();
    }
    return {};
}

QString onlyFiguresText(const QString &caption)
{
    return caption.isEmpty() ? QStringLiteral("此处只能输入数字") : QStringLiteral("“%1”只能输入数字").arg(caption);
}

bool refuseNoFigureKey(QWidget *box, const QKeyEvent *key)
{
    if (!box || !key || key->text().size() != 1 || !key->text().at(0).isPrint())
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // What a figure is typed with: digits (full-width ones too), its point (the full-width stop),
    // its sign, and the blanks and commas of a figure pasted or grouped.
    const QChar c = key->text().at(0);
    if (c.isDigit() || c.isSpace() || QStringLiteral(".-+,。，．－＋").contains(c))
        return false;
    if (!box->property(saidProperty).toBool()) {
        box->setProperty(saidProperty, true);
        if (!box->property("pickOnlyWatched").toBool()) {
            box->setProperty("pickOnlyWatched", true);
            box->installEventFilter(forgetter());
        }
        notify(box, onlyFiguresText(boxCaption(box)));
    }
    return true;
}

void sayPickOnlyBox(QWidget *box, const QKeyEvent *key, PickOnlyWay way)
{
    if (!box || !key || key->text().isEmpty() || !key->text().at(0).isPrint())
        return;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    if (box->property(saidProperty).toBool())
        return;
    box->setProperty(saidProperty, true);
    if (!box->property("pickOnlyWatched").toBool()) {
        box->setProperty("pickOnlyWatched", true);
        box->installEventFilter(forgetter());
    }
    const QString caption = boxCaption(box);
    const QString what = caption.isEmpty() ? QStringLiteral("此处") : QStringLiteral("“%1”").arg(caption);
    notify(box, way == PickOnlyWay::List ? QStringLiteral("%1只能选择，不能直接输入：请按Alt+↓从列表中选择").arg(what)
                                         : QStringLiteral("%1只能选择，不能直接输入：请按F2或点击旁边的按钮选择").arg(what));
}

} // namespace widgets
