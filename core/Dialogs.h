#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QWidget>

class QLabel;

// Look of the dialog windows. The theme colours are the login's to set.
struct DialogSettings
{
    QColor bottomPanelColor{0xDE, 0xDF, 0xCE}; // $CEDFDE: message and question dialogs
    QColor formColor{0xDE, 0xDF, 0xCE};        // $CEDFDE: the loading window
    static DialogSettings &shared();
};

// A button whose caption is part of its picture: a glyph and the caption drawn on a flat face.
class PictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Glyph { Confirm, Refuse, Cancel };
    PictureButton(Glyph glyph, const QString &caption, QWidget *parent);
    QSize sizeHint() const override { return {72, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph m_glyph;
};

// Common frame of the three message dialogs: borderless, on top, centred on the screen, the
// bottom-panel colour, a word-wrapped MsgLbl at (12, 13). A longer text makes the window
// taller instead of being cut off. The window's tag tells which button closed it.
class SystDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    QLabel *MsgLbl = nullptr;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void setMessage(const QString &text);

protected:
    SystDialog(int width, int labelWidth, QWidget *parent);
    // Places the buttons on the bottom row, right-aligned, after the height is known.
    void placeButtons(const QList<QWidget *> &buttons);
    void closeWithTag(int tag);
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Return and Enter answer with the button that has the focus: the first one (confirm, yes)
    // when the box opens, another after Tab.
    void keyPressEvent(QKeyEvent *event) override;

    QList<QWidget *> m_buttons;

private:
    int m_tag = 0;
};

class TSyst_MsgFrm : public SystDialog
{
    Q_OBJECT
public:
    explicit TSyst_MsgFrm(QWidget *parent = nullptr);
    static TSyst_MsgFrm *instance();

    QLabel *InfoImg = nullptr;
    PictureButton *ConfirmBtn = nullptr;
};

// Tag 1 after the confirm button, 0 otherwise (refuse button, close, Escape).
class TSyst_YesOrNoFrm : public SystDialog
{
    Q_OBJECT
public:
    explicit TSyst_YesOrNoFrm(QWidget *parent = nullptr);
    static TSyst_YesOrNoFrm *instance();

    PictureButton *ConfirmBtn = nullptr;
    PictureButton *RefuseBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// Tag 1 yes, 2 no, 0 cancel (also close and Escape).
class TSyst_YesOrNoCancel1Frm : public SystDialog
{
    Q_OBJECT
public:
    explicit TSyst_YesOrNoCancel1Frm(QWidget *parent = nullptr);
    static TSyst_YesOrNoCancel1Frm *instance();

    PictureButton *YesBtn = nullptr;
    PictureButton *NoBtn = nullptr;
    PictureButton *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// The program's box for errors, information and plain notes: a framed window with its caption,
// an icon (none for a plain note), the text and the "确定" button. Enter, Escape and the close
// box close it.
class TSyst_BoxFrm : public QDialog
{
    Q_OBJECT
public:
    enum class Icon { None, Information, Error, Warning };
    TSyst_BoxFrm(Icon icon, const QString &caption, const QString &text, QWidget *parent = nullptr);

    Icon icon() const { return m_icon; }
    QLabel *IconImg = nullptr;
    QLabel *MsgLbl = nullptr;
    PictureButton *ConfirmBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Icon m_icon;
};

// The loading window shown while a window is being made. It does not stay on top, so the
// window it announces covers it once shown.
class TSyst_FlashEdtFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TSyst_FlashEdtFrm(QWidget *parent = nullptr);
    static TSyst_FlashEdtFrm *instance();

    QLabel *AnimateImg = nullptr;
    QLabel *MsgLbl = nullptr;

    // Shows the window and lets it paint before the caller goes on with slow work.
    void showLoading();
    // The window the user worked in when the loading window came up: the window being loaded
    // belongs to it, whichever window a platform made active meanwhile.
    QWidget *windowBefore() const { return m_before; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_before;
};
