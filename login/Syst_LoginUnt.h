#pragma once
#include "core/CaptionBarSkin.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QAbstractButton;
class TQuvUserControl;

// The login window: user name, password and the login date (today). Accepted once the user is
// logged in; rejected when it is closed or after too many wrong attempts, which ends the program.
class TSyst_LoginFrm : public QDialog
{
    Q_OBJECT
public:
    TSyst_LoginFrm(TQuvUserControl &userControl, QWidget *parent = nullptr);

    QComboBox *EDT_USER = nullptr;
    QLineEdit *edt_PASS = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QAbstractButton *btn_login = nullptr;
    QLabel *Label2 = nullptr;

    // Applies the user's rights after a successful check (the main window's rights).
    std::function<void()> ApplyUserRights;
    // Called first when 登 录 is clicked: a program that opens its database while the window
    // waits finishes opening it here (and may end the window instead).
    std::function<void()> BeforeLogin;

    void btn_loginClick();
    // Set by the login-error handler when the attempts are used up.
    void endProgram();

    static QString settingsPath(); // ConfigFile/LoginSet.ini under the program folder
    // The user-name list from the user table (empty while the database is not open).
    void fillUserNames();
    const CaptionBarParts &captionBar() const { return m_caption; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

signals:
    // The window is up (each time it is shown).
    void shown();

private:
    TQuvUserControl &m_uc;
    bool m_ending = false;
    CaptionBarParts m_caption;
    int m_top = 0; // the caption bar's height: the content starts below it
};
