/*
 * Builds the dialogs that manage users and roles, ask for and change passwords, and log a user in,
 * all working over one TQuvUserControl handed in by reference. The two list dialogs fill a grid
 * from a query, read the selected id out of the cell data and open an add/change dialog on the
 * stack. That dialog saves through UserAdmin and reports the id by savedId(), which the list uses
 * to reload and reselect. An id of 0 means "nothing selected" in a list and "add" in an add/change
 * dialog. At the end, windows are created by class name, either for direct modal opening or
 * through the window registry.
 */
#include "login/UserAdminForms.h"
#include "login/UserAdmin_Rules.h"
#include "login/StartUp.h"
#include "core/DialogService.h"
#include "core/FormOpener.h"
#include "core/WindowRegistry.h"
#include "login/LogForm.h"
#include "login/QuvUserControl.h"
#include "login/UserAdmin.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/ReadableKey.h"
#include "platform/data/Refusal.h"
#include "platform/widgets/DateBox.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Converts as Latin-1, which is enough for the object names passed here. Chinese captions must go
// through QStringLiteral instead, because their bytes would be read one character each.
QString str(const char *s)
{
    return QString::fromLatin1(s);
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(str(name));
    // In a dialog Qt makes push buttons auto-default, so Enter in a text box could click one of
    // them. With this off, Enter reaches only a button that is explicitly made the default, as the
    // OK buttons below are.
    b->setAutoDefault(false);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(str(name));
    return l;
}

QLabel *heading(QWidget *parent, const char *name, const QString &text)
{
    QLabel *l = label(parent, name, text);
    QFont f = l->font();
    f.setBold(true);
    // The heading scales with the dialog's own font: 10 points become 13.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    l->setContentsMargins(4, 6, 4, 6);
    return l;
}

QLineEdit *edit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(str(name));
    // The limit holds for text set from code as well as for typing: setText() cuts a longer value
    // to maxLength.
    e->setMaxLength(maxLength);
    return e;
}

// The grid starts with as many columns as titles and no rows; reload() adds the rows. It is
// read-only with one whole row selectable, because the buttons act on exactly one record.
QTableWidget *grid(QWidget *parent, const QStringList &titles)
{
    auto *g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(str("DBGrid1"));
    g->setHorizontalHeaderLabels(titles);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// A list dialog: heading on top, the grid, the buttons in a column on the right.
void listLayout(QDialog *d, QLabel *head, QTableWidget *g, const QList<QPushButton *> &buttons)
{
    auto *top = new QVBoxLayout(d);
    top->addWidget(head);
    auto *row = new QHBoxLayout;
    row->addWidget(g, 1);
    auto *col = new QVBoxLayout;
    for (QPushButton *b : buttons) {
        b->setMinimumWidth(100);
        col->addWidget(b);
    }
    // The stretch below the last button keeps the buttons together at the top of the column.
    col->addStretch(1);
    row->addLayout(col);
    top->addLayout(row, 1);
}

// A database NULL becomes an empty text. The returned item has no owner until the caller passes it
// to setItem(), which gives it to the table.
QTableWidgetItem *cell(const QVariant &v)
{
    auto *it = new QTableWidgetItem(v.isNull() ? QString() : v.toString());
    return it;
}

// Compares the ids stored under Qt::UserRole, not the visible text. Row 0 is the fallback and an
// empty grid selects nothing: with ids 4, 7, 9 a search for 7 selects row 1, a search for 5
// selects row 0. The loop does not stop at a match, so the last of several equal ids would win.
void selectRowOfId(QTableWidget *g, int idColumn, int id)
{
    int row = g->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, idColumn) && g->item(r, idColumn)->data(Qt::UserRole).toInt() == id)
            row = r;
    if (row >= 0)
        g->selectRow(row);
}

// Without a current row the first row counts as selected, so 0 comes back for an empty grid or a
// cell without an id. The column must be the one in which reload() stored the id under
// Qt::UserRole.
int idOfSelection(const QTableWidget *g, int idColumn)
{
    if (g->rowCount() == 0)
        return 0;
    const int r = g->currentRow() >= 0 ? g->currentRow() : 0;
    const QTableWidgetItem *it = g->item(r, idColumn);
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

// The refusals of these dialogs are warnings.
void warn(const QString &text)
{
    DialogService::current().showWarning(text);
}
} // namespace

void ShowStarsForPassword(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    // 42 is the character code of "*". The rule is appended so that a style the box already has
    // stays in force.
    edit->setStyleSheet(edit->styleSheet() + QStringLiteral(" QLineEdit { lineedit-password-character: 42; }"));
}

// ---------------------------------------------------------------------------------------------
// The user list

TFormCadUser::TFormCadUser(TQuvUserControl &uc, QWidget *parent) : QDialog(parent), m_uc(uc)
{
    const TCadUserFormMSG &t = uc.Settings.CadastroUsuarios;
    setObjectName(str("FormCadUser"));
    // The window deletes itself when closed, so it must be created with new, as makeWindow() does.
    // The add/change dialogs and the password prompt live on the stack and must not get this
    // attribute.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(t.WindowCaption);
    resize(600, 380);
    lbDescricao = heading(this, "lbDescricao", t.LabelDescricao);
    // The column order is the field order of the query, since reload() copies field c into column
    // c. Changing one without the other puts values under the wrong titles.
    DBGrid1 = grid(this, {t.ColunaNome, t.ColunaLogin, t.ColunaEmail, QStringLiteral("类型"), QStringLiteral("编号")});
    // The login name is hidden rather than left out, which keeps the column numbers equal to the
    // field numbers.
    DBGrid1->setColumnHidden(1, true);
    DBGrid1->setColumnWidth(0, 160);
    DBGrid1->setColumnWidth(2, 160);
    btAdic = button(this, "btAdic", t.BtAdicionar);
    BtAlt = button(this, "BtAlt", t.BtAlterar);
    BtExclui = button(this, "BtExclui", t.BtExcluir);
    BtAcess = button(this, "BtAcess", t.BtPermissoes);
    BtPass = button(this, "BtPass", t.BtSenha);
    BtExit = button(this, "BtExit", t.BtFechar);
    listLayout(this, lbDescricao, DBGrid1, {btAdic, BtAlt, BtExclui, BtAcess, BtPass, BtExit});
    connect(btAdic, &QPushButton::clicked, this, &TFormCadUser::btAdicClick);
    connect(BtAlt, &QPushButton::clicked, this, &TFormCadUser::BtAltClick);
    connect(BtExclui, &QPushButton::clicked, this, &TFormCadUser::BtExcluiClick);
    connect(BtAcess, &QPushButton::clicked, this, &TFormCadUser::BtAcessClick);
    connect(BtPass, &QPushButton::clicked, this, &TFormCadUser::BtPassClick);
    connect(BtExit, &QPushButton::clicked, this, &QDialog::close);
    // A double click on a row does the same as the change button; the row and column that the
    // signal carries are dropped.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TFormCadUser::BtAltClick);
    // Comes last because it needs the grid built above.
    reload();
}

void TFormCadUser::reload(int selectId)
{
    // Emptying the grid before the connection test means that a component without a database shows
    // an empty list rather than old rows.
    DBGrid1->setRowCount(0);
    if (!m_uc.Connection)
        return;
    auto r = m_uc.Connection->exec(
        useradmin::UsersSql()
            .arg(m_uc.UserTableName));
    while (r.next()) {
        const int row = DBGrid1->rowCount();
        DBGrid1->insertRow(row);
        for (int c = 0; c < 5; ++c)
            DBGrid1->setItem(row, c, cell(r.value(c)));
        // The type is stored as -1 (privileged) or 0; the list says it in words.
        const QVariant type = r.value(3);
        // A NULL or blank type keeps its empty cell; toInt() alone would turn it into 0 and show
        // it as an ordinary user.
        if (!type.isNull() && !type.toString().trimmed().isEmpty())
            DBGrid1->item(row, 3)->setText(type.toInt() != 0 ? QStringLiteral("特权用户") : QStringLiteral("普通用户"));
        // selectedId() and selectRowOfId() read the id from this role. Without it they would get 0
        // for the row, and the buttons that need an id would do nothing.
        DBGrid1->item(row, 4)->setData(Qt::UserRole, r.value(4).toInt());
    }
    selectRowOfId(DBGrid1, 4, selectId);
}

int TFormCadUser::selectedId() const
{
    return idOfSelection(DBGrid1, 4);
}

// Opens the dialog in add mode with id 0. After a save the list is read again and the new user
// selected by the id the dialog reports; after a cancel the list stays untouched.
void TFormCadUser::btAdicClick()
{
    if (!m_uc.Connection)
        return;
    TIncUserForm form(m_uc, 0, this);
    if (DialogService::current().execModal(&form) == QDialog::Accepted)
        reload(form.savedId());
}

// Does nothing on an empty list, where the id is 0. That test matters because an id of 0 would
// open the dialog for adding instead of changing.
void TFormCadUser::BtAltClick()
{
    const int id = selectedId();
    if (id == 0)
        return;
    TIncUserForm form(m_uc, id, this);
    if (DialogService::current().execModal(&form) == QDialog::Accepted)
        reload(form.savedId());
}

void TFormCadUser::BtExcluiClick()
{
    const int id = selectedId();
    if (id == 0)
        return;
    // Falls back to row 0 just as idOfSelection() does, so the name in the question belongs to the
    // id that is deleted.
    const QString name = DBGrid1->item(DBGrid1->currentRow() >= 0 ? DBGrid1->currentRow() : 0, 0)->text();
    if (!AskYesNo(m_uc.Settings.CadastroUsuarios.ConfirmaExcluir.arg(name)))
        return;
    UserAdmin(m_uc).deleteUser(id);
    // The deleted id is gone, so no id is passed and the selection falls back to the first row.
    reload();
}

// Sets a new password for the selected user without asking for the old one. The prompt starts
// empty, and its text is stored only when it passes the password rules; after a refusal the prompt
// is not opened again, so the button has to be clicked once more.
void TFormCadUser::BtPassClick()
{
    const int id = selectedId();
    if (id == 0)
        return;
    const QString login = UserAdmin(m_uc).user(id).loginName;
    QString password;
    if (!TDefineSenhaForm::ask(m_uc, login, QString(), 2, password))
        return;
    // An empty message means that the password is acceptable; otherwise the text is the reason to
    // show.
    const QString rule = m_uc.passwordRuleMessage(password);
    if (!rule.isEmpty()) {
        warn(rule);
        return;
    }
    m_uc.storePassword(id, password);
    reload(id);
}

void TFormCadUser::BtAcessClick()
{
    // The id is passed on without a test, so it is 0 when the list is empty.
    m_uc.OpenUserRights(selectedId());
}

// ---------------------------------------------------------------------------------------------
// Adding and changing a user

TIncUserForm::TIncUserForm(TQuvUserControl &uc, int idUser, QWidget *parent) : QDialog(parent), m_uc(uc), m_id(idUser)
{
    // m_id decides the mode for the dialog's whole life: 0 shows the heading for adding and leaves
    // the boxes empty, another id shows the heading for changing and loads that user further down.
    const TAddUserFormMSG &t = uc.Settings.IncAltUsuario;
    setObjectName(str("IncUserForm"));
    setWindowTitle(t.WindowCaption);
    LbDescricao = heading(this, "LbDescricao", idUser ? t.LabelAlterar : t.LabelAdicionar);
    lbNome = label(this, "lbNome", t.LabelNome);
    lbLogin = label(this, "lbLogin", t.LabelLogin);
    lbEmail = label(this, "lbEmail", t.LabelEmail);
    lbPerfil = label(this, "lbPerfil", QStringLiteral("用户角色"));
    // The widths of the user table's columns.
    EditNome = edit(this, "EditNome", 30);
    EditLogin = edit(this, "EditLogin", 15);
    EditEmail = edit(this, "EditEmail", 100);
    ckPrivilegiado = new QCheckBox(t.CheckPrivilegiado, this);
    ckPrivilegiado->setObjectName(str("ckPrivilegiado"));
    ComboPerfil = new QComboBox(this);
    ComboPerfil->setObjectName(str("ComboPerfil"));
    btlimpa = button(this, "btlimpa", QStringLiteral("清除"));
    btGravar = button(this, "btGravar", t.BtGravar);
    btCancela = button(this, "btCancela", t.BtCancelar);

    if (uc.Connection) {
        auto r = uc.Connection->exec(
            useradmin::RolesByNameSql().arg(uc.UserTableName));
        // The role's name is what the box shows and its id travels as item data. In this query the
        // id is field 0 and the name field 1, the reverse of the role list's query.
        while (r.next())
            ComboPerfil->addItem(r.value(1).toString(), r.value(0).toInt());
    }
    // Adding the first item to an empty combo box makes it current. Resetting to -1 keeps a new
    // user from getting the first role without anyone choosing it.
    ComboPerfil->setCurrentIndex(-1);
    if (idUser) {
        const UserRecord u = UserAdmin(uc).user(idUser);
        EditNome->setText(u.userName);
        EditLogin->setText(u.loginName);
        EditEmail->setText(u.email);
        ckPrivilegiado->setChecked(u.privileged);
        // findData() gives -1 for an id that is not among the items, which leaves the box without
        // a choice.
        ComboPerfil->setCurrentIndex(ComboPerfil->findData(u.role));
    }

    auto *g = new QGridLayout(this);
    g->addWidget(LbDescricao, 0, 0, 1, 3);
    g->addWidget(lbNome, 1, 0);
    g->addWidget(EditNome, 1, 1, 1, 2);
    g->addWidget(lbLogin, 2, 0);
    g->addWidget(EditLogin, 2, 1, 1, 2);
    g->addWidget(lbEmail, 3, 0);
    g->addWidget(EditEmail, 3, 1, 1, 2);
    g->addWidget(lbPerfil, 4, 0);
    g->addWidget(ComboPerfil, 4, 1);
    g->addWidget(btlimpa, 4, 2);
    g->addWidget(ckPrivilegiado, 5, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btGravar);
    buttons->addWidget(btCancela);
    g->addLayout(buttons, 6, 0, 1, 3);
    g->setColumnMinimumWidth(1, 200);

    connect(btlimpa, &QPushButton::clicked, this, [this] { ComboPerfil->setCurrentIndex(-1); });
    connect(btGravar, &QPushButton::clicked, this, &TIncUserForm::btGravarClick);
    connect(btCancela, &QPushButton::clicked, this, &QDialog::reject);
}

// The login is checked first, so a bad one is reported before any password is asked for. Then an
// existing user is updated at once, while a new one goes through the password prompt and is
// inserted. Each refusal returns before accept(), so the dialog stays open with its entries and
// m_savedId stays 0.
void TIncUserForm::btGravarClick()
{
    UserRecord u;
    u.id = m_id;
    u.userName = EditNome->text();
    // Only the login name is trimmed; the name and the email are saved as typed.
    u.loginName = EditLogin->text().trimmed();
    u.email = EditEmail->text();
    u.privileged = ckPrivilegiado->isChecked();
    // No chosen role is saved as role 0.
    u.role = ComboPerfil->currentIndex() >= 0 ? ComboPerfil->currentData().toInt() : 0;
    UserAdmin admin(m_uc);
    // The test is made on the key form of the login, not on the raw text, so a login whose key
    // comes out empty is refused too.
    if (db::ReadableKey(u.loginName).isEmpty()) {
        warn(UserAdmin::loginEmptyMessage());
        EditLogin->setFocus();
        return;
    }
    if (admin.loginTaken(u.loginName, m_id)) {
        warn(UserAdmin::loginTakenMessage(u.loginName));
        EditLogin->setFocus();
        return;
    }
    if (m_id) {
        // The check above and this statement are separate steps, so the database can still refuse
        // the change. The refusal is shown as a warning and the entries stay for another try.
        try {
            admin.changeUser(u);
        } catch (const db::DbError &e) {
            warn(db::RefusalText(e.message()));
            EditLogin->setFocus();
            return;
        }
        m_savedId = m_id;
        accept();
        return;
    }
    const TUserCommonMSG &m = m_uc.Settings.Mensagens;
    QString password;
    // The prompt opens with a proposed password that can be accepted or typed over. Cancelling it
    // does not always cancel the save: that depends on ForcePass.
    if (!TDefineSenhaForm::ask(m_uc, u.loginName, ProposePassword(), 3, password)) {
        if (m_uc.ForcePass) {
            // A password is required: nothing is saved without one.
            warn(m.ErroTrocaSenha.SenhaObrigatoria);
            return;
        }
        // Without ForcePass the user is still created, with an empty password, after this warning.
        // The password rules are not applied on this path; they run only when the prompt was
        // confirmed.
        warn(m.SenhaDesabitada.arg(u.loginName));
        password.clear();
    } else {
        const QString rule = m_uc.passwordRuleMessage(password);
        if (!rule.isEmpty()) {
            warn(rule);
            return;
        }
    }
    try {
        m_savedId = admin.addUser(u, password);
    } catch (const db::DbError &e) {
        // Another administrator took the name in the same moment: said as the check says it.
        warn(db::RefusalText(e.message()));
        EditLogin->setFocus();
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------------------------
// The password prompt

TDefineSenhaForm::TDefineSenhaForm(TQuvUserControl &uc, const QString &loginName, const QString &preset,
                                   int blanksAfterLabel, QWidget *parent)
    : QDialog(parent)
{
    const TResetPassword &t = uc.Settings.DefineSenha;
    setObjectName(str("DefineSenhaForm"));
    setWindowTitle(t.WindowCaption.arg(loginName));
    // Appends the given number of blanks to the caption: callers pass 2 when resetting a password
    // and 3 when adding a user.
    lbSenha = label(this, "lbSenha", t.LabelSenha + QString(blanksAfterLabel, QLatin1Char(' ')));
    EditSenha = edit(this, "EditSenha", PasswordMaxLength);
    // A preset longer than PasswordMaxLength is cut by the box. Selecting it all lets the first
    // typed character replace the proposal.
    EditSenha->setText(preset);
    EditSenha->selectAll();
    btOK = button(this, "btOK", QStringLiteral("确定"));
    // Needed for Enter to confirm, because button() has switched auto-default off.
    btOK->setDefault(true);
    btCancel = button(this, "btCancel", QStringLiteral("取消"));
    auto *g = new QGridLayout(this);
    g->addWidget(lbSenha, 0, 0);
    g->addWidget(EditSenha, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    g->addLayout(buttons, 1, 0, 1, 2);
    g->setColumnMinimumWidth(1, 220);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Writes to password only after OK; on cancel the caller's variable keeps its value. Confirming an
// empty box returns true with an empty string, so the caller must apply the password rules itself.
bool TDefineSenhaForm::ask(TQuvUserControl &uc, const QString &loginName, const QString &preset, int blanksAfterLabel,
                           QString &password)
{
    TDefineSenhaForm form(uc, loginName, preset, blanksAfterLabel);
    if (DialogService::current().execModal(&form) != QDialog::Accepted)
        return false;
    password = form.EditSenha->text();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The role list

TCadPerfilForm::TCadPerfilForm(TQuvUserControl &uc, QWidget *parent) : QDialog(parent), m_uc(uc)
{
    const TProfileUserFormMSG &t = uc.Settings.PerfilUsuarios;
    setObjectName(str("CadPerfilForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(t.WindowCaption);
    resize(460, 340);
    lbDescricao = heading(this, "lbDescricao", t.LabelDescricao);
    // The single column carries both values: the role's name as text and its id as item data. That
    // is why the id column passed to the helpers is 0 here and 4 in the user list.
    DBGrid1 = grid(this, {t.ColunaPerfil});
    btAdic = button(this, "btAdic", t.BtAdicionar);
    BtAlt = button(this, "BtAlt", t.BtAlterar);
    BtExclui = button(this, "BtExclui", t.BtExcluir);
    BtAcess = button(this, "BtAcess", QStringLiteral("角色权限(&R)"));
    BtExit = button(this, "BtExit", t.BtFechar);
    listLayout(this, lbDescricao, DBGrid1, {btAdic, BtAlt, BtExclui, BtAcess, BtExit});
    connect(btAdic, &QPushButton::clicked, this, &TCadPerfilForm::btAdicClick);
    connect(BtAlt, &QPushButton::clicked, this, &TCadPerfilForm::BtAltClick);
    connect(BtExclui, &QPushButton::clicked, this, &TCadPerfilForm::BtExcluiClick);
    connect(BtAcess, &QPushButton::clicked, this, &TCadPerfilForm::BtAcessClick);
    connect(BtExit, &QPushButton::clicked, this, &QDialog::close);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TCadPerfilForm::BtAltClick);
    reload();
}

// Works like the user list's reload(), except that this query gives the name in field 0 and the id
// in field 1, and the id is not shown.
void TCadPerfilForm::reload(int selectId)
{
    DBGrid1->setRowCount(0);
    if (!m_uc.Connection)
        return;
    auto r = m_uc.Connection->exec(
        useradmin::RolesByIdSql().arg(m_uc.UserTableName));
    while (r.next()) {
        const int row = DBGrid1->rowCount();
        DBGrid1->insertRow(row);
        QTableWidgetItem *it = cell(r.value(0));
        // Sets the id on the same item that shows the name, where selectedId() looks for it.
        it->setData(Qt::UserRole, r.value(1).toInt());
        DBGrid1->setItem(row, 0, it);
    }
    selectRowOfId(DBGrid1, 0, selectId);
}

int TCadPerfilForm::selectedId() const
{
    return idOfSelection(DBGrid1, 0);
}

void TCadPerfilForm::btAdicClick()
{
    if (!m_uc.Connection)
        return;
    TIncPerfilForm form(m_uc, 0, this);
    if (DialogService::current().execModal(&form) == QDialog::Accepted)
        reload(form.savedId());
}

// As in the user list, an id of 0 must stop here, since it would open the dialog for adding.
void TCadPerfilForm::BtAltClick()
{
    const int id = selectedId();
    if (id == 0)
        return;
    TIncPerfilForm form(m_uc, id, this);
    if (DialogService::current().execModal(&form) == QDialog::Accepted)
        reload(form.savedId());
}

void TCadPerfilForm::BtExcluiClick()
{
    const int id = selectedId();
    if (id == 0)
        return;
    // Roles are read with the same user() lookup as users, so userName holds the role's name in
    // the question below.
    UserAdmin admin(m_uc);
    // A role that no user has goes without asking.
    if (admin.roleHasUsers(id)
        && !AskYesNo(m_uc.Settings.PerfilUsuarios.ConfirmaExcluir.arg(admin.user(id).userName)))
        return;
    // Reached when the role has no users or when the question was answered with yes.
    admin.deleteRole(id);
    reload();
}

void TCadPerfilForm::BtAcessClick()
{
    m_uc.OpenRoleRights(selectedId());
}

TIncPerfilForm::TIncPerfilForm(TQuvUserControl &uc, int idRole, QWidget *parent) : QDialog(parent), m_uc(uc), m_id(idRole)
{
    const TAddProfileFormMSG &t = uc.Settings.IncAltPerfil;
    setObjectName(str("IncPerfilForm"));
    setWindowTitle(t.WindowCaption);
    LbDescricao = heading(this, "LbDescricao", idRole ? t.LabelAlterar : t.LabelAdicionar);
    lbNome = label(this, "lbNome", t.LabelNome);
    EditDescricao = edit(this, "EditDescricao", 30);
    btGravar = button(this, "btGravar", t.BtGravar);
    btCancela = button(this, "btCancela", t.BtCancelar);
    // For an existing role the record's userName is the role's name; a new role starts with an
    // empty box.
    if (idRole)
        EditDescricao->setText(UserAdmin(uc).user(idRole).userName);
    auto *g = new QGridLayout(this);
    g->addWidget(LbDescricao, 0, 0, 1, 2);
    g->addWidget(lbNome, 1, 0);
    g->addWidget(EditDescricao, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btGravar);
    buttons->addWidget(btCancela);
    g->addLayout(buttons, 2, 0, 1, 2);
    g->setColumnMinimumWidth(1, 200);
    connect(btGravar, &QPushButton::clicked, this, &TIncPerfilForm::btGravarClick);
    connect(btCancela, &QPushButton::clicked, this, &QDialog::reject);
}

// A renamed role keeps its id and a new one gets its id from addRole(). m_savedId is set before
// accept(), because the list reads it as soon as the dialog reports Accepted.
void TIncPerfilForm::btGravarClick()
{
    UserAdmin admin(m_uc);
    if (m_id) {
        admin.renameRole(m_id, EditDescricao->text());
        m_savedId = m_id;
    } else {
        m_savedId = admin.addRole(EditDescricao->text());
    }
    accept();
}

// ---------------------------------------------------------------------------------------------
// Changing one's own password

TTrocaSenhaForm::TTrocaSenhaForm(TQuvUserControl &uc, QWidget *parent) : QDialog(parent), m_uc(uc)
{
    const TTrocaSenhaFormMSG &t = uc.Settings.TrocaSenha;
    setObjectName(str("TrocaSenhaForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(t.WindowCaption);
    lbDescricao = heading(this, "lbDescricao", t.LabelDescricao);
    lbSenhaAtu = label(this, "lbSenhaAtu", t.LabelSenhaAtual);
    lbNovaSenha = label(this, "lbNovaSenha", t.LabelNovaSenha);
    lbConfirma = label(this, "lbConfirma", t.LabelConfirma);
    EditAtu = edit(this, "EditAtu", PasswordMaxLength);
    EditNova = edit(this, "EditNova", PasswordMaxLength);
    EditConfirma = edit(this, "EditConfirma", PasswordMaxLength);
    for (QLineEdit *e : {EditAtu, EditNova, EditConfirma})
        ShowStarsForPassword(e);
    btGrava = button(this, "btGrava", t.BtGravar);
    btCancel = button(this, "btCancel", t.BtCancelar);
    // Nothing to type when the current password is empty.
    EditAtu->setEnabled(!uc.passwordIsEmpty(uc.CurrentUser.IdUser));

    auto *g = new QGridLayout(this);
    g->addWidget(lbDescricao, 0, 0, 1, 2);
    g->addWidget(lbSenhaAtu, 1, 0);
    g->addWidget(EditAtu, 1, 1);
    g->addWidget(lbNovaSenha, 2, 0);
    g->addWidget(EditNova, 2, 1);
    g->addWidget(lbConfirma, 3, 0);
    g->addWidget(EditConfirma, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btGrava);
    buttons->addWidget(btCancel);
    g->addLayout(buttons, 4, 0, 1, 2);
    g->setColumnMinimumWidth(1, 180);
    connect(btGrava, &QPushButton::clicked, this, &TTrocaSenhaForm::btGravaClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::close);
}

// The checks are left to SaveNewPassword(), whose result says whether it saved, what to tell the
// user and which box to return to. A disabled current-password box is sent as an empty string,
// matching the empty password that disabled it. After a refusal the dialog stays open, and a focus
// value other than Current or New leaves the cursor where it is.
void TTrocaSenhaForm::btGravaClick()
{
    const auto r = m_uc.SaveNewPassword(EditAtu->isEnabled() ? EditAtu->text() : QString(), EditNova->text(),
                                        EditConfirma->text());
    if (!r.saved) {
        warn(r.message);
        if (r.focus == TQuvUserControl::PasswordChange::Current)
            EditAtu->setFocus();
        else if (r.focus == TQuvUserControl::PasswordChange::New)
            EditNova->setFocus();
        return;
    }
    DialogService::current().showPlainMessage(r.message, TQuvUserDefine::systemCaption());
    accept();
}

// ---------------------------------------------------------------------------------------------
// The component's own login dialog

TLoginForm::TLoginForm(TQuvUserControl &uc, QWidget *parent) : QDialog(parent), m_uc(uc)
{
    setObjectName(str("LoginForm"));
    setWindowTitle(QStringLiteral("系统登录"));
    EditUsuario = edit(this, "EditUsuario", 15);
    EditSenha = edit(this, "EditSenha", PasswordMaxLength);
    ShowStarsForPassword(EditSenha);
    DateTimePicker1 = new widgets::DateBox(this);
    DateTimePicker1->setObjectName(str("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    btOK = button(this, "btOK", QStringLiteral("确定(&O)"));
    btOK->setDefault(true);
    // Restores what button() switched off, so this button takes part in Qt's Enter handling again.
    btOK->setAutoDefault(true);
    BtCancela = button(this, "BtCancela", QStringLiteral("取消(&C)"));
    LinkLabel = label(this, "LinkLabel", QString());
    LinkLabel->hide();
    auto *g = new QGridLayout(this);
    g->addWidget(label(this, "lbUsuario", QStringLiteral("用户名称")), 0, 0);
    g->addWidget(EditUsuario, 0, 1);
    g->addWidget(label(this, "lbSenha", QStringLiteral("用户密码")), 1, 0);
    g->addWidget(EditSenha, 1, 1);
    g->addWidget(label(this, "lbData", QStringLiteral("登录日期")), 2, 0);
    g->addWidget(DateTimePicker1, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(BtCancela);
    g->addLayout(buttons, 3, 0, 1, 2);
    g->setColumnMinimumWidth(1, 180);
    connect(EditUsuario, &QLineEdit::textChanged, this, [this](const QString &t) { LinkLabel->setEnabled(!t.isEmpty()); });
    connect(btOK, &QPushButton::clicked, this, &TLoginForm::btOKClick);
    connect(BtCancela, &QPushButton::clicked, this, &QDialog::reject);
}

void TLoginForm::showEvent(QShowEvent *e)
{
    // Set on showing rather than in the constructor, so a dialog built earlier still opens with
    // the current day.
    DateTimePicker1->setDate(QDate::currentDate());
    QDialog::showEvent(e);
    MarkLoginWindowShown();
}

// Handles a close request such as the one from the title bar. accept() and reject() end the dialog
// without coming through here, so the cancel button and the limit on attempts still work while
// IdUser is 0.
void TLoginForm::closeEvent(QCloseEvent *e)
{
    // Nobody logged in yet: only the cancel button leaves (and ends the program).
    if (m_uc.CurrentUser.IdUser == 0)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void TLoginForm::btOKClick()
{
    // Copies of the box contents: OnLogin runs before the check, and nothing it does to these
    // variables alters the boxes.
    QString user = EditUsuario->text();
    QString password = EditSenha->text();
    if (m_uc.OnLogin)
        m_uc.OnLogin(user, password);
    // The user name is trimmed for the check, the password is compared as typed.
    if (m_uc.CheckLogin(user.trimmed(), password)) {
        accept();
        return;
    }
    const TUserCommonMSG &m = m_uc.Settings.Mensagens;
    DialogService::current().showPlainMessage(m.LoginInvalido, TQuvUserDefine::systemCaption());
    ++m_failed;
    // A LoginCount of 0 or less sets no limit. With 3, the first two failures leave the dialog
    // open, and the third also shows the limit message and rejects the dialog. m_failed counts
    // over the life of this dialog object, so a new dialog starts again at 0.
    if (m_uc.LoginCount > 0 && m_failed >= m_uc.LoginCount) {
        DialogService::current().showPlainMessage(m.MaxTentativas.arg(m_uc.LoginCount), TQuvUserDefine::systemCaption());
        reject();
    }
}

// ---------------------------------------------------------------------------------------------

namespace {
// Creates a new window for a known class name and returns nullptr for another one. A window added
// here also has to be listed in RegisterUserControlWindows() to be opened through the registry.
QWidget *makeWindow(TQuvUserControl &uc, const QString &className)
{
    if (className == TFormCadUser::className())
        return new TFormCadUser(uc);
    if (className == TCadPerfilForm::className())
        return new TCadPerfilForm(uc);
    if (className == TTrocaSenhaForm::className())
        return new TTrocaSenhaForm(uc);
    if (className == TLogForm::className())
        return new TLogForm(uc);
    if (className == TLoginForm::className()) {
        auto *f = new TLoginForm(uc);
        // The login dialog does not set this attribute in its constructor, so it is set here for
        // the instance created with new.
        f->setAttribute(Qt::WA_DeleteOnClose);
        return f;
    }
    return nullptr;
}

// Windows opened without a main window (a test of every window) work over a component
// without a database: their lists stay empty.
TQuvUserControl &componentForRegistry()
{
    if (TQuvUserControl *uc = TQuvUserControl::active())
        return *uc;
    // Created at the first need and kept until the program ends, because the windows hold a
    // reference to it. The active component is asked for first on each call, so one that becomes
    // active later takes precedence.
    static TQuvUserControl *standalone = new TQuvUserControl;
    return *standalone;
}
} // namespace

void OpenUserControlWindow(TQuvUserControl &uc, const QString &className)
{
    // A QPointer turns null when its widget is deleted, which these windows do to themselves on
    // closing; a plain pointer would be left dangling. The lambda captures by reference, so it
    // must run before this function returns.
    QPointer<QWidget> form;
    ShowFormModal([&] { return makeWindow(uc, className); }, form);
}

void RegisterUserControlWindows()
{
    for (const QString &name : {TFormCadUser::className(), TCadPerfilForm::className(), TTrocaSenhaForm::className(),
                                TLogForm::className(), TLoginForm::className()}) {
        // Skipping names already registered makes a repeated call harmless. The name is captured
        // by value because the factory outlives the loop, and the component is looked up when a
        // window is opened, not when it is registered.
        if (!IsWindowRegistered(name))
            RegisterWindow(name, WindowKind::List, [name] { return makeWindow(componentForRegistry(), name); });
    }
}
