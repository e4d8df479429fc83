#pragma once
// What the sweeps over every registered window share: the dialog service that lets a window be
// driven without anyone answering, and the demo's stored bill a document opens on.
#include "core/DialogService.h"
#include <QStringList>

class TVazozodarir_OperationDocuFrm;

namespace road {

// Whatever a window asks while it is swept: no to every question, every message recorded, a
// window shown modally closed at once.
class SweepDialogs : public DialogService
{
public:
    SweepDialogs();
    ~SweepDialogs() override;
    void showMessage(const QString &text) override;
    bool askYesNo(const QString &text) override;
    int askYesNoCancel(const QString &text) override;
    void showError(const QString &text, const QString &) override;
    void showInformation(const QString &text, const QString &) override;
    void showPlainMessage(const QString &text, const QString &) override;
    int execModal(QWidget *window) override;
    QStringList shown;

private:
    DialogService *m_previous = nullptr;
};

// The demo's latest bill of the document's kind, made open again as an un-audit leaves it, so
// its lines (with their materials) take figures. False when the demo has no bill with lines.
bool openStoredBill(TVazozodarir_OperationDocuFrm &doc);

} // namespace road
