#include "forms/C_Global_Form7.h"

#include "forms/FormKeyPreview.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/AppServices.h"

#include <QAbstractProxyModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QTableView>

namespace {

constexpr int kToolBarHeight = 37;
constexpr int kTopMarginHeight = 5;
constexpr int kToolBarTop = 5;
constexpr int kToolBarStripHeight = 30;
constexpr int kBevelHeight = 3;
constexpr int kToolButtonHeight = 26;

QFrame *whitePanel(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

// The form's font: a plain sans-serif face, 11 pixels high.
QFont formFont()
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

// The data set model behind a grid, through any proxy models; nullptr when it shows no data set.
const DataSetModel *dataSetModelOf(const QTableView *grid)
{
    const QAbstractItemModel *model = grid->model();
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    return qobject_cast<const DataSetModel *>(model);
}

}  // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget *parent)
    : QDialog(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("CF_Global_Form7"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(formFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setSizeGripEnabled(false);

    buildToolBar();
    setClientSize(615, 335);

    m_keyPreview = new FormKeyPreview(this, [this](QChar &key) { FormKeyPress(this, key); });
}

TCF_Global_Form7::~TCF_Global_Form7() = default;

void TCF_Global_Form7::buildToolBar()
{
    Panel_ToolBar = whitePanel(this, QStringLiteral("Panel_ToolBar"));
    Panel_TopToolBar = whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    toolBar = whitePanel(Panel_ToolBar, QStringLiteral("ToolBar1"));

    m_toolBarLayout = new QHBoxLayout(toolBar);
    m_toolBarLayout->setContentsMargins(0, 0, 0, 0);
    m_toolBarLayout->setSpacing(0);
    m_toolBarLayout->addStretch(1);

    leadingSeparator = new ToolSeparator(ToolSeparator::Separator, 4);
    leadingSeparator->setObjectName(QStringLiteral("Template_Separator1"));
    leadingSeparator->setCaption(QStringLiteral("Template_Separator1"));
    leadingSeparator->setFixedHeight(kToolButtonHeight);
    addToolBarControl(leadingSeparator);

    leadingSpacer = whitePanel(toolBar, QStringLiteral("Panel_Separator_1"));
    leadingSpacer->setFixedSize(1, kToolButtonHeight);
    addToolBarControl(leadingSpacer);

    // Made last so the rule is drawn over the strip's bottom edge.
    Bevel_Panel = new BevelLine(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
}

void TCF_Global_Form7::addToolBarControl(QWidget *control)
{
    m_toolBarLayout->insertWidget(m_toolBarLayout->count() - 1, control, 0, Qt::AlignLeft | Qt::AlignTop);
}

void TCF_Global_Form7::setClientSize(int width, int height)
{
    setFixedSize(width, height);
    // The strip spans the form's width; the panels inside are aligned to its top and bottom.
    Panel_ToolBar->setGeometry(0, 0, width, kToolBarHeight);
    Panel_TopToolBar->setGeometry(0, 0, width, kTopMarginHeight);
    toolBar->setGeometry(0, kToolBarTop, width, kToolBarStripHeight);
    Bevel_Panel->setGeometry(0, kToolBarHeight - kBevelHeight, width, kBevelHeight);
}

void TCF_Global_Form7::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (Panel_ToolBar->width() != width())
        setClientSize(width(), height());
}

void TCF_Global_Form7::runCreate()
{
    if (m_createRan)
        return;
    m_createRan = true;
    if (OnCreate)
        OnCreate(this);
}

void TCF_Global_Form7::setVisible(bool visible)
{
    if (visible && !m_createRan)
        AppServices::guarded([this] { runCreate(); });
    if (visible && !m_placed) {
        m_placed = true;
        if (QScreen *screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QDialog::setVisible(visible);
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent *event)
{
    // Not QDialog's: a form has no default button for Enter and does not close on Esc.
    QWidget::keyPressEvent(event);  // NOLINT(bugprone-parent-virtual-call): past QDialog on purpose
}

void TCF_Global_Form7::FormKeyPress(QObject *Sender, QChar &Key)
{
    Q_UNUSED(Sender);
    if (Key != QChar(13))
        return;

    if (auto *grid = qobject_cast<QTableView *>(focusWidget()); grid && dataSetModelOf(grid)) {
        // The grid keeps the Enter for its own handling; only the selected column moves on.
        const QAbstractItemModel *model = grid->model();
        const QModelIndex current = grid->currentIndex();
        const int column = FormKeyPreview::nextGridColumn(current.isValid() ? current.column() : 0, model->columnCount());
        if (model->rowCount() > 0)
            grid->setCurrentIndex(model->index(current.isValid() ? current.row() : 0, column));
        return;
    }

    Key = QChar(0);
    focusNextPrevChild(true);
}

void TCF_Global_Form7::SetFlagField(DataSet &dataSet, const QStringList &Field, ProviderFlags Flags)
{
    for (const QString &name : Field) {
        ::Field &field = dataSet.fieldByName(name);
        field.providerFlags = Flags;
        field.required = false;
    }
}

void TCF_Global_Form7::SetFlagKey(DataSet &dataSet, const QStringList &Keys)
{
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        Field *field = dataSet.field(i);
        if (Keys.contains(field->fieldName(), Qt::CaseSensitive))
            field->providerFlags = ProviderFlags(pfInUpdate) | pfInWhere | pfInKey;
        else
            field->providerFlags.setFlag(pfInWhere, false);
    }
}
