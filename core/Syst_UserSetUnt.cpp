/*
 * Edits one value of the settings file, the name of the default input method, in a small fixed
 * window. Each showing runs load(), which fills the box from the file; the user types a name or
 * picks one from a list built when it is opened, and save() writes the box back. The two buttons
 * 保存 and 关闭 replace each other: an edit brings back 保存, and a successful save puts 关闭 in its
 * place.
 */
#include "core/Syst_UserSetUnt.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/system/AppSettings.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <algorithm>

QStringList InstalledInputMethods()
{
    QStringList out;
    // Blank and repeated names are dropped, so the first source to give a name fixes its place.
    // The comparison is exact: fcitx from the environment and an installed fcitx5 are two entries.
    auto add = [&out](const QString &name) {
        if (!name.isEmpty() && !out.contains(name))
            out << name;
    };
    for (const char *var : {"QT_IM_MODULE", "GTK_IM_MODULE"})
        add(qEnvironmentVariable(var).trimmed());
    const QString xmod = qEnvironmentVariable("XMODIFIERS");
    // Only a value that begins with @im= counts; the four characters are cut off, so @im=fcitx
    // gives fcitx.
    if (xmod.startsWith(QLatin1String("@im=")))
        add(xmod.mid(4).trimmed());
    // A framework that no variable names is still offered when its program is found on the search
    // path.
    for (const char *program : {"fcitx5", "fcitx", "ibus"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            add(QString::fromLatin1(program));
    return out;
}

TSyst_UserSetFrm::TSyst_UserSetFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TSyst_UserSetFrm"));
    setWindowTitle(QStringLiteral("输入法设置"));
    // A single border without a maximise box: the size stays.
    setFixedSize(360, 200);

    YbszCbm8 = new QLineEdit(this);
    YbszCbm8->setObjectName(QStringLiteral("YbszCbm8"));
    ListBtn = new QToolButton(this);
    ListBtn->setObjectName(QStringLiteral("ListBtn"));
    ListBtn->setText(QStringLiteral("▼"));
    widgets::openWithKeys(YbszCbm8, ListBtn);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    UpdateBtn = new QPushButton(QStringLiteral("保存"), this);
    UpdateBtn->setObjectName(QStringLiteral("UpdateBtn"));
    QdBtn = new QPushButton(QStringLiteral("关闭"), this);
    QdBtn->setObjectName(QStringLiteral("QdBtn"));
    cancelBtn = new QPushButton(QStringLiteral("退出"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));

    connect(ListBtn, &QToolButton::clicked, this, &TSyst_UserSetFrm::showList);
    connect(ListBox1, &QListWidget::itemClicked, this, &TSyst_UserSetFrm::chooseFromList);
    // This fires for text set by code as well as for typing, so a name taken from the list also
    // brings 保存 back.
    connect(YbszCbm8, &QLineEdit::textChanged, this, [this] { setSaveVisible(true); });
    connect(UpdateBtn, &QPushButton::clicked, this, [this] {
        if (!save())
            ShowMsg(QStringLiteral("设置文件不能写入"));
    });
    connect(QdBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::close);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("默认输入法")));
    row->addWidget(YbszCbm8, 1);
    row->addWidget(ListBtn);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(UpdateBtn);
    buttons->addWidget(QdBtn);
    buttons->addWidget(cancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch();
    layout->addLayout(buttons);
    FormCreate();
}

void TSyst_UserSetFrm::setSaveVisible(bool on)
{
    // Exactly one of the two buttons is visible at a time; cancelBtn stays as it is.
    UpdateBtn->setVisible(on);
    QdBtn->setVisible(!on);
}

void TSyst_UserSetFrm::load()
{
    // The settings are opened anew on each load and save, so a change of SettingsFolder takes
    // effect at the next call.
    sys::AppSettings settings(SettingsFolder);
    // Shown empty when the file or the key is missing.
    YbszCbm8->setText(settings.ini().readString(QStringLiteral("Input"), QStringLiteral("Inputname"), QString()));
    ListBox1->hide();
    // The window opens with 保存 where 关闭 stands after a save.
    setSaveVisible(true);
}

bool TSyst_UserSetFrm::save()
{
    sys::AppSettings settings(SettingsFolder);
    const bool ok = settings.setInputMethodName(YbszCbm8->text());
    // When the write fails, the list and the buttons stay as they are, so 保存 is still there for
    // another try.
    if (ok) {
        ListBox1->hide();
        setSaveVisible(false);
    }
    return ok;
}

void TSyst_UserSetFrm::chooseFromList(QListWidgetItem *item)
{
    // The line that says none is installed chooses nothing; the list closes either way.
    if (item && (item->flags() & Qt::ItemIsEnabled))
        YbszCbm8->setText(item->text());
    closeList();
}

void TSyst_UserSetFrm::closeList()
{
    ListBox1->hide();
    YbszCbm8->setFocus();
}

void TSyst_UserSetFrm::showList()
{
    // Opened as every drop-down is (the button, Alt+Down or F2 in the box): the arrows move,
    // Return takes the name, Esc closes the list and leaves the box as it was.
    const QStringList names = InstalledInputMethods();
    const QString none = QStringLiteral("未找到已安装的输入法");
    // The point is in window coordinates, 16 pixels above the lower edge of the box.
    const QPoint at = YbszCbm8->mapTo(this, QPoint(0, YbszCbm8->height() - 16));
    ShowDropDownList(1, ListBox1, names.isEmpty() ? none : names.join(u','), YbszCbm8->text().trimmed(), at,
                     YbszCbm8->width() + ListBtn->width());
    // The message line loses its enabled flag, which is what chooseFromList tests before it copies
    // a text into the box.
    if (names.isEmpty() && ListBox1->count() == 1)
        ListBox1->item(0)->setFlags(Qt::NoItemFlags);
    ListBox1->raise();
}

void TSyst_UserSetFrm::onFormShow()
{
    load();
}
