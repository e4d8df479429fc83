#pragma once
// The user-control component's dialogs: the user and role lists with their add/change dialogs,
// the password prompt, the change-password dialog and the component's own login dialog.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TQuvUserControl;

// The most characters a password box takes: a password set through the prompt can be typed again
// wherever it is asked for.
constexpr int PasswordMaxLength = 10;

// The list dialogs hold the rows of one query; after every statement they read it again.
class TFormCadUser : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCadUser(TQuvUserControl &uc, QWidget *parent = nullptr);
    static QString className() { return QStringLiteral("TFormCadUser"); }

    QLabel *lbDescricao = nullptr;
    QTableWidget *DBGrid1 = nullptr; // UserName, LoginName (hidden), Email, UserType, IdUser
    QPushButton *btAdic = nullptr, *BtAlt = nullptr, *BtExclui = nullptr, *BtAcess = nullptr, *BtPass = nullptr,
                *BtExit = nullptr;

    // Reads the users again and selects the row of id (the first row when it is not there).
    void reload(int selectId = 0);
    int selectedId() const; // 0 when the list is empty

    void btAdicClick();
    void BtAltClick();
    void BtExcluiClick();
    void BtPassClick();
    void BtAcessClick();

private:
    TQuvUserControl &m_uc;
};

class TIncUserForm : public QDialog
{
    Q_OBJECT
public:
    // idUser 0: add a user; else change that user.
    TIncUserForm(TQuvUserControl &uc, int idUser, QWidget *parent = nullptr);

    QLabel *LbDescricao = nullptr, *lbNome = nullptr, *lbLogin = nullptr, *lbEmail = nullptr, *lbPerfil = nullptr;
    QLineEdit *EditNome = nullptr, *EditLogin = nullptr, *EditEmail = nullptr;
    QCheckBox *ckPrivilegiado = nullptr;
    QComboBox *ComboPerfil = nullptr; // the roles' names, keyed by IdUser
    QPushButton *btlimpa = nullptr, *btGravar = nullptr, *btCancela = nullptr;

    // Saves and closes; a new user is asked for his password first. Stays open when nothing
    // was saved.
    void btGravarClick();
    int savedId() const { return m_savedId; }

private:
    TQuvUserControl &m_uc;
    int m_id;
    int m_savedId = 0;
};

// The password prompt: one line, preset to a proposal or empty.
class TDefineSenhaForm : public QDialog
{
    Q_OBJECT
public:
    TDefineSenhaForm(TQuvUserControl &uc, const QString &loginName, const QString &preset, int blanksAfterLabel,
                     QWidget *parent = nullptr);
    QLabel *lbSenha = nullptr;
    QLineEdit *EditSenha = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr;

    // False when cancelled; else the typed text, untrimmed.
    static bool ask(TQuvUserControl &uc, const QString &loginName, const QString &preset, int blanksAfterLabel,
                    QString &password);
};

class TCadPerfilForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCadPerfilForm(TQuvUserControl &uc, QWidget *parent = nullptr);
    static QString className() { return QStringLiteral("TCadPerfilForm"); }

    QLabel *lbDescricao = nullptr;
    QTableWidget *DBGrid1 = nullptr; // UserName; the id is the row's data
    QPushButton *btAdic = nullptr, *BtAlt = nullptr, *BtExclui = nullptr, *BtAcess = nullptr, *BtExit = nullptr;

    void reload(int selectId = 0);
    int selectedId() const;

    void btAdicClick();
    void BtAltClick();
    void BtExcluiClick();
    void BtAcessClick();

private:
    TQuvUserControl &m_uc;
};

class TIncPerfilForm : public QDialog
{
    Q_OBJECT
public:
    TIncPerfilForm(TQuvUserControl &uc, int idRole, QWidget *parent = nullptr);

    QLabel *LbDescricao = nullptr, *lbNome = nullptr;
    QLineEdit *EditDescricao = nullptr;
    QPushButton *btGravar = nullptr, *btCancela = nullptr;

    void btGravarClick();
    int savedId() const { return m_savedId; }

private:
    TQuvUserControl &m_uc;
    int m_id;
    int m_savedId = 0;
};

class TTrocaSenhaForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTrocaSenhaForm(TQuvUserControl &uc, QWidget *parent = nullptr);
    static QString className() { return QStringLiteral("TTrocaSenhaForm"); }

    QLabel *lbDescricao = nullptr, *lbSenhaAtu = nullptr, *lbNovaSenha = nullptr, *lbConfirma = nullptr;
    QLineEdit *EditAtu = nullptr, *EditNova = nullptr, *EditConfirma = nullptr;
    QPushButton *btGrava = nullptr, *btCancel = nullptr;

    void btGravaClick();

private:
    TQuvUserControl &m_uc;
};

// The component's own login dialog (only with ActiveLogin). It cannot be closed while nobody is
// logged in; its cancel button ends the program.
class TLoginForm : public QDialog
{
    Q_OBJECT
public:
    explicit TLoginForm(TQuvUserControl &uc, QWidget *parent = nullptr);
    static QString className() { return QStringLiteral("TLoginForm"); }

    QLineEdit *EditUsuario = nullptr, *EditSenha = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QPushButton *btOK = nullptr, *BtCancela = nullptr;
    QLabel *LinkLabel = nullptr; // hidden

    void btOKClick();
    int failedAttempts() const { return m_failed; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    TQuvUserControl &m_uc;
    int m_failed = 0;
};

// Shows one of the component's windows (TFormCadUser, TCadPerfilForm, TTrocaSenhaForm, TLogForm)
// modally; it is freed when closed.
void OpenUserControlWindow(TQuvUserControl &uc, const QString &className);
// Registers those windows (and TLoginForm) over the running program's component.
void RegisterUserControlWindows();

// Shows "*" for each character of a password box.
void ShowStarsForPassword(QLineEdit *edit);
