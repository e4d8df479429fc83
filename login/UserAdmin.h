#pragma once
// The statements behind the user, role and log dialogs, free of any window so that they can be
// run and tested alone. Every value is bound; the table names are the component's settings.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class TQuvUserControl;

// Bit grouping of Base64 without fill characters, over the component's own 64-character
// alphabet: n bytes give ceil(8n/6) characters.
QString EncodePassword(const QString &text);
// The password proposed for a new account: the milliseconds and month of moment ("zzzMM")
// passed through EncodePassword, 7 characters.
QString ProposePassword(const QDateTime &moment = QDateTime::currentDateTime());

struct UserRecord
{
    int id = 0;
    QString userName;
    QString loginName;
    QString email;
    bool privileged = false;
    int role = 0; // 0: no role
};

class UserAdmin
{
public:
    explicit UserAdmin(TQuvUserControl &uc) : m_uc(uc) {}

    // The next id of users and roles (one sequence): the largest + 1, or 1.
    int nextId();
    UserRecord user(int id);
    // Whether another user (not exceptId) already logs in with this login name. Login names
    // tell users apart (display names need not be unique), so no two users share one.
    bool loginTaken(const QString &loginName, int exceptId = 0);
    // The message a taken login name is refused with.
    static QString loginTakenMessage(const QString &loginName);
    // The message an empty login name is refused with: a user without one could never be told
    // apart at the login.
    static QString loginEmptyMessage();
    // Adds a user with the password (stored as its hash); returns the new id. Both throw
    // db::DbError with the window's message when the login name is empty or another user's,
    // also when another workstation took it in the same moment (the table's unique index).
    int addUser(const UserRecord &u, const QString &password);
    void changeUser(const UserRecord &u);
    // The user's row and rights rows, in one transaction.
    void deleteUser(int id);
    int addRole(const QString &name);
    void renameRole(int id, const QString &name);
    bool roleHasUsers(int id);
    // The role's row and rights; its users keep no role. One transaction.
    void deleteRole(int id);

private:
    bool takenAfterFailure(const QString &loginName, int exceptId);
    TQuvUserControl &m_uc;
};

// The log viewer's list: the rows of a date range (bounds inclusive), optionally of one user,
// one workstation and with a text inside the message.
struct LogFilter
{
    QDateTime from;
    QDateTime to;
    int userId = 0;       // 0: every user
    QString computer;     // empty: every workstation
    QString message;      // empty: any message
};

// "yyyyMMddhhmmss", the form of the log's Data column.
QString LogMoment(const QDateTime &moment);
// The moment a Data text stands for; invalid when the text is not a 14-digit moment.
QDateTime ParseLogMoment(const QString &data);

struct LogRow
{
    QVariant level;
    QString message;
    QString userName;
    QString data;
    QString computer;
};

class LogAdmin
{
public:
    explicit LogAdmin(TQuvUserControl &uc) : m_uc(uc) {}
    // Newest first.
    QList<LogRow> rows(const LogFilter &filter);
    QStringList computers();
    // Deletes the rows of the filter's date range and user; the workstation and message do not
    // narrow it. Returns the number of rows deleted.
    int deleteRows(const LogFilter &filter);

private:
    TQuvUserControl &m_uc;
};
