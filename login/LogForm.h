#pragma once
#include "core/FormatAllBillEdtFrm.h"
#include "login/UserAdmin.h"
#include <QDateTime>
#include <QList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TQuvUserControl;

// The operation-log viewer: the rows of a date range, newest first, filtered by user,
// workstation and message text; deletes the rows of the range (and of the chosen user).
class TLogForm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TLogForm(TQuvUserControl &uc, QWidget *parent = nullptr);
    static QString className() { return QStringLiteral("TLogForm"); }

    QLabel *lbDescricao = nullptr, *lbUsuario = nullptr, *lbData = nullptr;
    QComboBox *ComboUsuario = nullptr; // "所有用户", then the users
    QComboBox *ComboBox1 = nullptr;    // "所有计算机", then the workstations in the log
    QLineEdit *DBEditEh1 = nullptr;    // text inside the message
    QDateEdit *data1 = nullptr, *data2 = nullptr;
    QPushButton *btfiltro = nullptr, *btexclui = nullptr, *btfecha = nullptr;
    QTableWidget *DBGrid1 = nullptr; // Level, MSG, UserName, data, ComputerName

    // Fills both boxes and lists the date range (what showing the viewer does).
    void refresh();
    void btfiltroClick();
    void btexcluiClick();

    // The range and choices now in the controls.
    LogFilter currentFilter() const;
    // The user ids beside the user box; the first is 0 ("所有用户").
    const QList<int> &userIds() const { return m_userIds; }

    static QString deleteQuestion() { return QStringLiteral("您确认删除日志吗?！"); }
    // The data column's text: the moment in the short date and long time formats, or the
    // stored text as it is when it is not a moment.
    static QString momentText(const QString &data);

protected:
    void onFormShow() override;

private:
    void loadList();
    QDateTime fromBound() const;
    QDateTime toBound() const;

    TQuvUserControl &m_uc;
    QList<int> m_userIds;
    LogFilter m_applied; // user, workstation and message of the last filter
    QDateTime m_createdAt;
    bool m_shown = false;
};
