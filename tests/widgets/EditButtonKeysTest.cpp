// Alt+Down and F2 in an edit with a list or picker button beside it, as a clerk types them: the
// button beside is pressed, unless the edit has a list button of its own, and a window's filter
// for a box filled by its list only lets them through.
#include "core/PickerBoxKeys.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/EditButtonKeys.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestRegistry.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace widgets;

namespace {
// A window's filter for a box its list fills: the keys PickerBoxPassesKey names pass, the rest
// is dropped.
class PickerBoxFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *e) override
    {
        return e->type() == QEvent::KeyPress && !PickerBoxPassesKey(static_cast<QKeyEvent *>(e));
    }
};
} // namespace

class EditButtonKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void openKeysPressTheButtonBeside_data()
    {
        QTest::addColumn<bool>("ownList");
        QTest::addColumn<bool>("pickerBox");
        QTest::newRow("plain edit") << false << false;
        QTest::newRow("edit with a list of its own") << true << false;
        QTest::newRow("box filled by its list") << false << true;
    }
    void openKeysPressTheButtonBeside()
    {
        QFETCH(bool, ownList);
        QFETCH(bool, pickerBox);
        QWidget w;
        auto *row = new QHBoxLayout(&w);
        auto *own = ownList ? new DbEdit(&w) : nullptr;
        if (own)
            own->addEditButton(EditButton{});
        QLineEdit *edit = own ? own : new QLineEdit(&w);
        auto *beside = new QToolButton(&w);
        row->addWidget(edit);
        row->addWidget(beside);
        openWithKeys(edit, beside);
        // The window's filter comes after the helper's, as windows install theirs.
        if (pickerBox)
            edit->installEventFilter(new PickerBoxFilter(edit));
        QSignalSpy besideClicks(beside, &QToolButton::clicked);
        int ownClicks = 0;
        if (own)
            connect(own, &DbEditBase::editButtonClicked, &w, [&ownClicks] { ++ownClicks; });
        QVERIFY(testsupport::activate(&w));
        edit->setFocus();

        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(edit, Qt::Key_F2);
        QCOMPARE(besideClicks.count(), ownList ? 0 : 2);
        QCOMPARE(ownClicks, ownList ? 2 : 0);
        // Down alone, or another modifier, opens nothing.
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(edit, Qt::Key_F2, Qt::ShiftModifier);
        QCOMPARE(besideClicks.count() + ownClicks, 2);
        // A box filled by its list still takes no typing.
        if (!ownList) {
            QTest::keyClicks(edit, QStringLiteral("ab"));
            QCOMPARE(edit->text(), pickerBox ? QString() : QStringLiteral("ab"));
        }
    }
};

TAVREL_TEST(EditButtonKeysTest);
#include "EditButtonKeysTest.moc"
