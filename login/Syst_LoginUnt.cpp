/*
 * Shows the login dialog and turns its fields into one login attempt. The constructor lays out the
 * controls and brings back the last user name; each showing renews the date and the name list. A
 * click on the button and Enter in the watched controls both lead to btn_loginClick, which runs
 * BeforeLogin, stores the name, calls PerformLogin and accepts the dialog on success. The flag
 * m_ending is shared with endProgram, which may be called while one of those steps is running, so
 * the click handler looks at it again after BeforeLogin and after PerformLogin.
 */
#include "login/Syst_LoginUnt.h"
#include "login/Syst_Login_Rules.h"
#include "core/CaptionBarSkin.h"
#include "core/LoginContext.h"
#include "login/LoginRules.h"
#include "login/QuvUserControl.h"
#include "login/StartUp.h"
#include "login/UserAdminForms.h"
#include "platform/data/Connection.h"
#include "platform/system/IniFile.h"
#include "platform/system/ProgramFolder.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/HeavyText.h"
#include "platform/widgets/DateBox.h"

namespace {
// Section and key of the remembered user name: written by btn_loginClick and read back by the
// constructor, so both places have to use this pair.
const char *IniSection = "TSyst_LoginFrm";
const char *IniKey = "EDT_USER.Text";
} // namespace

TSyst_LoginFrm::TSyst_LoginFrm(TQuvUserControl &userControl, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      m_uc(userControl)
{
    setObjectName(QStringLiteral("Syst_LoginFrm"));
    setWindowTitle(QStringLiteral("登录界面"));
    // The skinned caption bar of the base windows, with minimise and close only; closing
    // rejects the login, which ends the program.
    BuildFormCaptionBar(
        this, {}, [this] { CaptionMinimize(this); }, [this] { reject(); }, m_caption);
    m_caption.maxButton->hide();
    // Has to be known before anything is placed: the y positions below are content positions with
    // m_top added. With a bar of 30 pixels, for instance, the password box at 142 lands at 172.
    m_top = m_caption.bar->barHeight();
    setFixedSize(587, 299 + m_top);

    auto label = [this](const QString &text, int x, int y) {
        auto *l = new QLabel(text, this);
        l->setGeometry(x, y + m_top, 60, 21);
        return l;
    };
    label(QStringLiteral("用户名:"), 300, 110);
    label(QStringLiteral("密  码:"), 300, 142);
    label(QStringLiteral("日  期:"), 300, 174);

    EDT_USER = new QComboBox(this);
    EDT_USER->setObjectName(QStringLiteral("EDT_USER"));
    // Editable, so that a name can be typed while the list is still empty because the database is
    // not open.
    EDT_USER->setEditable(true);
    EDT_USER->setGeometry(360, 110 + m_top, 147, 22);

    edt_PASS = new QLineEdit(this);
    edt_PASS->setObjectName(QStringLiteral("edt_PASS"));
    ShowStarsForPassword(edt_PASS);
    edt_PASS->setGeometry(360, 142 + m_top, 147, 22);
    // Pale yellow while the password has the focus.
    edt_PASS->setStyleSheet(edt_PASS->styleSheet() + QStringLiteral(" QLineEdit:focus { background: #FFF39C; }"));

    DateTimePicker1 = new widgets::DateBox(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setGeometry(360, 174 + m_top, 145, 22);
    DateTimePicker1->setEnabled(false); // the login date is always today
    DateTimePicker1->setDate(QDate::currentDate());

    auto *btn = new QPushButton(QStringLiteral("登 录"), this);
    btn->setObjectName(QStringLiteral("btn_login"));
    btn->setGeometry(400, 214 + m_top, 107, 30);
    // A QDialog makes its push buttons auto-default unless told otherwise, and Enter could then
    // press this one by itself. With both switched off, Enter goes through eventFilter.
    btn->setDefault(false);
    btn->setAutoDefault(false);
    btn_login = btn;
    connect(btn, &QPushButton::clicked, this, &TSyst_LoginFrm::btn_loginClick);

    // Showed the initial account and password in clear; left empty on purpose.
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(300, 260 + m_top, 260, 18);

    // Both the box and its inner line edit are watched, since the key event can reach either one;
    // eventFilter treats them alike.
    EDT_USER->installEventFilter(this);
    if (EDT_USER->lineEdit())
        EDT_USER->lineEdit()->installEventFilter(this);
    edt_PASS->installEventFilter(this);
    DateTimePicker1->installEventFilter(this);
    // Tabbed to, the button takes Enter as the edits do (it is no dialog default button).
    btn_login->installEventFilter(this);

    // A missing entry gives an empty name, and showEvent then puts the focus on the name instead
    // of the password.
    const sys::IniFile ini(settingsPath());
    EDT_USER->setEditText(ini.readString(QString::fromLatin1(IniSection), QString::fromLatin1(IniKey), QString()));
}

QString TSyst_LoginFrm::settingsPath()
{
    return QDir(sys::programFolder()).filePath(QStringLiteral("ConfigFile/LoginSet.ini"));
}

// Refills the list without losing what stands in the box. Clearing an editable box also clears its
// text, and the first item added becomes the current one, so the text is saved first and put back
// last, also when no list could be read.
void TSyst_LoginFrm::fillUserNames()
{
    const QString typed = EDT_USER->currentText();
    EDT_USER->clear();
    if (m_uc.Connection && m_uc.Connection->isOpen()) {
        auto q = m_uc.Connection->exec(loginrules::LoginNamesSql()
                                                .arg(m_uc.UserTableName));
        while (q.next())
            EDT_USER->addItem(q.value(0).toString());
    }
    EDT_USER->setEditText(typed);
}

void TSyst_LoginFrm::showEvent(QShowEvent *e)
{
    // Set again at each showing, because the window may come up on a later day than it was made.
    DateTimePicker1->setDate(QDate::currentDate());
    fillUserNames();
    QDialog::showEvent(e);
    (EDT_USER->currentText().isEmpty() ? static_cast<QWidget *>(EDT_USER) : edt_PASS)->setFocus();
    MarkLoginWindowShown();
    emit shown();
}

// Enter in the user name moves on to the password; in the other watched controls it starts the
// login. Returning true ends the key's way here, so that the dialog does not act on it a second
// time.
bool TSyst_LoginFrm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == EDT_USER || o == EDT_USER->lineEdit())
                edt_PASS->setFocus();
            else
                btn_loginClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TSyst_LoginFrm::keyPressEvent(QKeyEvent *e)
{
    // The window has no cancel button: Escape (a box's key the clerk pressed once too often)
    // must not end the program; the close box does.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // QDialog::keyPressEvent would answer Escape with reject(), so the key is accepted here
        // and not passed on. Escape with a modifier still goes to the base class.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TSyst_LoginFrm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Moves the origin below the caption bar, so the drawing uses the same content positions as
    // the controls and leaves the bar's strip unpainted.
    p.translate(0, m_top);
    p.fillRect(QRect(0, 0, width(), height() - m_top), Qt::white);
    QLinearGradient g(0, 0, 0, height() - m_top);
    g.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    g.setColorAt(1, QColor(0x5B, 0x9B, 0xD5));
    // The coloured band ends at x 270, clear of the labels and the heading, which begin at 300.
    p.fillRect(QRect(0, 0, 270, height() - m_top), g);
    QFont f = font(); // the labels' family: its Chinese comes from the face they already use
    f.setPixelSize(26);
    p.setFont(f);
    p.setPen(Qt::white);
    DrawHeavyText(p, QRect(20, 90, 240, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("印刷专业软件"));
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRect(22, 134, 240, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("印刷包装企业管理系统"));
    p.setPen(QColor(0x1F, 0x4E, 0x79));
    f.setPixelSize(18);
    p.setFont(f);
    DrawHeavyText(p, QRect(300, 50, 260, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("用户登录"));
}

// One login attempt. LoggedIn closes the dialog as accepted, WrongUser clears the password for
// another try, and another outcome leaves the window and its fields as they are.
void TSyst_LoginFrm::btn_loginClick()
{
    if (m_ending)
        return;
    if (BeforeLogin) {
        BeforeLogin();
        if (m_ending)
            return;
    }
    // The name is stored before the check, so a refused login is remembered too. The folder has to
    // exist before save() writes the file, hence mkpath.
    sys::IniFile ini(settingsPath());
    ini.writeString(QString::fromLatin1(IniSection), QString::fromLatin1(IniKey), EDT_USER->currentText());
    QDir().mkpath(QFileInfo(settingsPath()).path());
    ini.save();
    const LoginOutcome outcome =
        PerformLogin(m_uc, EDT_USER->currentText(), edt_PASS->text(), DateTimePicker1->date(), ApplyUserRights);
    // The login-error handler may have called endProgram during PerformLogin. The ending then goes
    // before the outcome, which is no longer looked at.
    if (m_ending) {
        reject();
        return;
    }
    if (outcome == LoginOutcome::LoggedIn) {
        accept();
    } else if (outcome == LoginOutcome::WrongUser) {
        // A refused password is typed again from nothing: what the clerk types next is not added
        // to (or sent as) the refused one.
        edt_PASS->clear();
        edt_PASS->setFocus();
    }
}

void TSyst_LoginFrm::endProgram()
{
    // Set before reject(), so that a btn_loginClick still waiting in BeforeLogin or PerformLogin
    // finds it when control returns there.
    m_ending = true;
    reject();
}
