#pragma once
// The workstation settings window ("输入法设置"): the default input method of this computer,
// kept in [Input] Inputname of the settings file beside the program, not in the database.
#include "core/FormatAllBillEdtFrm.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// The input methods the desktop offers on this computer (the frameworks that are installed or
// named by the environment), in a fixed order.
QStringList InstalledInputMethods();

class TSyst_UserSetFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TSyst_UserSetFrm(QWidget *parent = nullptr);

    // The folder of the settings file; empty: beside the program (tests set another).
    QString SettingsFolder;

    QLineEdit *YbszCbm8 = nullptr;
    QToolButton *ListBtn = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPushButton *UpdateBtn = nullptr;
    QPushButton *QdBtn = nullptr;
    QPushButton *cancelBtn = nullptr;

    void load();
    bool save();
    void showList();

protected:
    void onFormShow() override;

private:
    void setSaveVisible(bool on);
    void chooseFromList(QListWidgetItem *item);
    void closeList();
};
