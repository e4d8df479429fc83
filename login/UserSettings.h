/*
 * Gives each text a default through member initialisers, so a default-constructed TUserSettings is
 * ready for use and single members can be overwritten afterwards. TUserSettings gathers the dialog
 * groups by value; a copy therefore has its own texts, and changing it leaves the original alone.
 * Texts with %1 must be completed with arg() by the code that shows them. TPermissFormMSG comes in
 * through login/Rights.h.
 */
#pragma once
// Captions and messages of the user-control component and its dialogs, one group per dialog,
// holding the texts both programs set.
#include "login/Rights.h"
#include <QString>

// Nested in TUserCommonMSG as ErroTrocaSenha, so these refusals are reached through Mensagens and
// not through TrocaSenha, which holds only that dialog's captions.
struct TChangePassError
{
    QString SenhaAtualInvalida = QStringLiteral("输入的当前密码错误！");
    QString ErroNovaSenha = QStringLiteral("新密码和确认密码必须一样");
    QString NovaIgualAtual = QStringLiteral("新密码和当前密码必须不同！");
    QString SenhaObrigatoria = QStringLiteral("请输入密码！");
    QString SenhaMinima = QStringLiteral("密码最低长度是%1"); // %1: the minimum length
    QString SenhaInvalida = QStringLiteral("密码类型错误！");    // no rule of ours shows it
};

struct TUserCommonMSG
{
    QString AutoLogonError = QStringLiteral("自动登录发生错误！\n请输入一个有效的登录名称和密码");
    QString LoginInvalido = QStringLiteral("登录名或密码错误！");
    // The first administrator's password is a setting of the installation: the message names
    // the account and asks for a password, it never shows one.
    QString MsgInicial = QStringLiteral(" 初始登录:\n\n用户名称: Admin\n\n指定用户权限\n\n请登录后在\"密码修改\"中为Admin设置密码。");
    QString MaxTentativas = QStringLiteral("%1次无效登录！");   // %1: LoginCount
    QString SenhaAlterada = QStringLiteral("成功修改了密码！");
    QString SenhaDesabitada = QStringLiteral("%1登录时密码是空！"); // %1: the login name
    TChangePassError ErroTrocaSenha;
};

struct TCadUserFormMSG
{
    QString WindowCaption = QStringLiteral(" 帐户管理");
    QString LabelDescricao = QStringLiteral("帐户管理");
    QString ColunaNome = QStringLiteral("用户名");
    QString ColunaLogin = QStringLiteral("登录名");
    // The heading reads as a telephone number, not an e-mail address. LabelEmail of
    // TAddUserFormMSG uses the same word, so change the two together.
    QString ColunaEmail = QStringLiteral("用户电话");
    // The letter after & is the button's Alt shortcut. Within one dialog the letters must differ,
    // here A, h, D, R, P and C, or a shortcut becomes ambiguous.
    QString BtAdicionar = QStringLiteral("添加(&A)");
    QString BtAlterar = QStringLiteral("修改(&h)");
    QString BtExcluir = QStringLiteral("删除(&D)");
    // The quotes around %1 belong to the text, so the account goes in without quotes of its own.
    QString ConfirmaExcluir = QStringLiteral("确定要删除帐户\"%1\"吗？");
    QString BtPermissoes = QStringLiteral("权限(&R)");
    QString BtSenha = QStringLiteral("密码(&P)");
    QString BtFechar = QStringLiteral("退出(&C)");
};

// Has one heading for adding and one for altering; the field labels and buttons are common to both
// uses.
struct TAddUserFormMSG
{
    QString WindowCaption = QStringLiteral("帐户管理");
    QString LabelAdicionar = QStringLiteral("添加一个帐户");
    QString LabelAlterar = QStringLiteral("修改帐户");
    QString LabelNome = QStringLiteral("用户名:");
    QString LabelLogin = QStringLiteral("登录名: ");
    QString LabelEmail = QStringLiteral("用户电话: ");
    QString CheckPrivilegiado = QStringLiteral("特权用户");
    QString BtGravar = QStringLiteral("保存(&S)");
    QString BtCancelar = QStringLiteral("取消(&C)");
};

struct TAddProfileFormMSG
{
    QString WindowCaption = QStringLiteral("角色管理");
    QString LabelAdicionar = QStringLiteral("添加角色");
    QString LabelAlterar = QStringLiteral("修改角色");
    QString LabelNome = QStringLiteral("角色名: ");
    QString BtGravar = QStringLiteral("保存(&S)");
    QString BtCancelar = QStringLiteral("取消(&C)");
};

struct TProfileUserFormMSG
{
    QString WindowCaption = QStringLiteral("角色管理");
    QString LabelDescricao = QStringLiteral("角色管理");
    QString ColunaPerfil = QStringLiteral("角色名称");
    QString BtAdicionar = QStringLiteral("添加角色(&A)");
    QString BtAlterar = QStringLiteral("修改角色(&C)");
    QString BtExcluir = QStringLiteral("删除角色(&D)");
    // Warns that accounts hold the role before asking; %1 is the role.
    QString ConfirmaExcluir = QStringLiteral("帐户具有角色\"%1\"，您确定要删除吗？");
    QString BtFechar = QStringLiteral("关闭窗口(&E)");
};

struct TTrocaSenhaFormMSG
{
    QString WindowCaption = QStringLiteral("密码管理");
    QString LabelDescricao = QStringLiteral("修改密码");
    QString LabelSenhaAtual = QStringLiteral("当前密码:");
    // The inner spaces stretch three characters to about the width of the four-character labels
    // around it.
    QString LabelNovaSenha = QStringLiteral("新 密 码:");
    QString LabelConfirma = QStringLiteral("密码确认:");
    QString BtGravar = QStringLiteral("保存(&S)");
    QString BtCancelar = QStringLiteral("取消(&C)");
};

struct TResetPassword
{
    QString WindowCaption = QStringLiteral("设置用户\"%1\"的密码"); // %1: the login name
    QString LabelSenha = QStringLiteral("密码: ");
};

struct TLogControlFormMSG
{
    QString WindowCaption = QStringLiteral("日志管理");
    QString LabelDescricao = QStringLiteral("日志浏览");
    QString LabelUsuario = QStringLiteral("用户:");
    QString LabelData = QStringLiteral("日期:");
    QString ColunaNivel = QStringLiteral("信息级别");
    QString ColunaMensagem = QStringLiteral("信息内容");
    QString ColunaUsuario = QStringLiteral("用户名称");
    QString LabelNivel = QStringLiteral("选择信息级别: ");          // the viewer has no level choice
    QString ConfirmaExcluir = QStringLiteral("确定要删除日志内容吗？"); // the delete asks its own question
    QString ColunaData = QStringLiteral("日期");
    QString BtFiltro = QStringLiteral(" 过滤条件(&A)");
    QString BtExcluir = QStringLiteral("删除日志(&D)");
    QString BtFechar = QStringLiteral("关闭窗口(&E)");
};

// The groups are members by value, so each struct must be complete before this point; a new group
// is declared above and added here.
struct TUserSettings
{
    TUserCommonMSG Mensagens;
    TCadUserFormMSG CadastroUsuarios;
    TAddUserFormMSG IncAltUsuario;
    TAddProfileFormMSG IncAltPerfil;
    TProfileUserFormMSG PerfilUsuarios;
    TPermissFormMSG Permissao;
    TTrocaSenhaFormMSG TrocaSenha;
    TResetPassword DefineSenha;
    TLogControlFormMSG Log;
};
