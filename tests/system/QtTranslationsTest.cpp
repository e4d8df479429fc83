/*
 * Installs the Chinese translation of Qt's own texts and looks for it in real widgets that are
 * built but not shown. The translator has to be installed first, since the widgets fetch their
 * texts while they are built.
 */
#include "platform/system/LocaleService.h"
#include "tests/support/TestRegistry.h"
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

// The start-up's translator: Qt's own dialogs and buttons speak Chinese.
class QtTranslationsTest : public QObject
{
    Q_OBJECT
private slots:
    void standardDialogsSpeakChinese()
    {
        QTranslator *t = sys::installQtTranslations();
        QVERIFY2(t, "qtbase_zh_CN.qm not found: scripts/install-deps.sh installs qt6-translations-l10n");
        QVERIFY(!t->isEmpty());
        // The language comes from the loaded file itself, so a translation for another language
        // fails here.
        QCOMPARE(t->language(), QStringLiteral("zh_CN"));
        // A second call keeps the one translator.
        QCOMPARE(sys::installQtTranslations(), t);

        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));

        // The file dialog of every export and attachment.
        QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("*.xlsx"));
        // A native dialog has none of Qt's child widgets, and the findChild() calls below would
        // return null.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        auto *fileName = dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel"));
        QVERIFY(fileName);
        // Only the word is looked for, since the label may also hold a shortcut mark or a colon.
        QVERIFY2(fileName->text().contains(QStringLiteral("文件名")), qPrintable(fileName->text()));
        auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        // Any wording passes as long as the English one is gone.
        QVERIFY2(!buttons->button(QDialogButtonBox::Save)->text().contains(QStringLiteral("Save")),
                 qPrintable(buttons->button(QDialogButtonBox::Save)->text()));
        // The type column of its list names a folder in Chinese.
        QTemporaryDir dir;
        // The folder has to exist, because QFileInfo looks at the disk to tell a folder from a
        // file.
        QCOMPARE(QFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("文件夹"));
    }
};

TAVREL_TEST(QtTranslationsTest);
#include "QtTranslationsTest.moc"
