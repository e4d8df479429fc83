#pragma once
// The template designer: bands of the first page drawn one under the other; objects are
// placed, moved and resized with the mouse (or the position fields), deleted, and their
// texts, field expressions and fonts edited; bands are added and their heights set.
#include "platform/report/Report.h"
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace rpt {

class DesignObjectItem;

class TReportDesignerFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TReportDesignerFrm(const ReportTemplate &t, QWidget *parent = nullptr);
    ~TReportDesignerFrm() override;

    QComboBox *BandCmb = nullptr;
    QToolButton *AddBandBtn = nullptr, *AddTextBtn = nullptr, *AddLineBtn = nullptr, *AddRectBtn = nullptr,
                *AddPictureBtn = nullptr, *AddBarcodeBtn = nullptr, *DeleteBtn = nullptr, *PreviewBtn = nullptr,
                *SaveBtn = nullptr, *CloseBtn = nullptr;
    // The line beside the tools that tells the designer his layout was saved.
    QLabel *StatusLbl = nullptr;
    QLineEdit *NameEdt = nullptr;
    QPlainTextEdit *TextEdt = nullptr;
    QDoubleSpinBox *XSpin = nullptr, *YSpin = nullptr, *WSpin = nullptr, *HSpin = nullptr, *BandHeightSpin = nullptr;
    QFontComboBox *FontCmb = nullptr;
    QDoubleSpinBox *SizeSpin = nullptr;
    QCheckBox *BoldChk = nullptr, *FrameChk = nullptr;
    QComboBox *AlignCmb = nullptr;
    QComboBox *FieldCmb = nullptr; // inserts "[Dataset.field]" into the selected text

    // The fields the templates may print, "Dataset.field"; offered by FieldCmb.
    void setFieldList(const QStringList &fields);

    // Writes the template; the default saves to the file given by setFileName.
    void setSaveHandler(std::function<bool(const ReportTemplate &, QString *error)> h) { m_save = std::move(h); }
    void setFileName(const QString &path) { m_fileName = path; }
    void setErrorHandler(std::function<void(const QString &)> h) { m_error = std::move(h); }
    // The report whose data the preview button lays the edited template over (not owned); without
    // one the preview shows the template over no data.
    void setPreviewReport(Report *r) { m_previewReport = r; }
    // Shows the template as edited so far in a preview (the preview button).
    void preview();

    const ReportTemplate &templ() const { return m_templ; }
    bool isModified() const { return m_modified; }
    bool saved() const { return m_saved; }

    // The band of that type on the first page, added when missing; returns its index.
    int ensureBand(BandType t);
    // Adds an object at the top-left of the band and selects it; returns false without a page.
    bool addObject(ObjectType type, BandType band);
    bool selectObject(int band, int index);
    // The selected object's band and index, (-1, -1) without one.
    QPair<int, int> selection() const { return m_sel; }
    void deleteSelected();
    void moveSelected(double x, double y);
    void resizeSelected(double w, double h);
    bool save();

    // Called by the scene's items when the mouse moved or resized an object.
    void itemGeometryChanged(DesignObjectItem *item);
    void itemSelected(DesignObjectItem *item);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void build();
    void rebuildScene(bool refreshProperties = true);
    void showProperties();
    void applyProperties();
    ReportObject *selected();
    void markModified();

    ReportTemplate m_templ;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    QPair<int, int> m_sel{-1, -1};
    bool m_loading = false;
    bool m_modified = false;
    bool m_saved = false;
    QString m_fileName;
    std::function<bool(const ReportTemplate &, QString *)> m_save;
    std::function<void(const QString &)> m_error;
    QPointer<Report> m_previewReport;
};

// The font a text cell of the design view is drawn in: the object's own, made smaller where the
// text (a field expression, mostly) would not fit the cell of that size in pixels.
QFont DesignCellFont(const ReportObject &o, const QString &shown, const QSizeF &cellPx);

} // namespace rpt
