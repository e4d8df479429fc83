#pragma once
// The small edit dialog: a skinned, centred window without components of its own that styles the
// data-aware edits its descendant adds. A descendant builds its controls in its constructor and
// then calls FormCreate(); its own set-up goes into onFormCreate() and onFormShow().
#include "core/CaptionBarSkin.h"
#include <QDialog>

class TVazozodarir_FormatAllBillEdtFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TVazozodarir_FormatAllBillEdtFrm(QWidget *parent = nullptr);
    ~TVazozodarir_FormatAllBillEdtFrm() override;

    ::SavedBounds SavedBounds;
    ::CaptionBarParts CaptionBarParts;

    // Styles the edits, builds the caption bar and colours the window; once.
    void FormCreate();
    void FormShow();

protected:
    virtual void onFormCreate() {}
    virtual void onFormShow() {}

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintWindow();
    bool m_created = false;
};
