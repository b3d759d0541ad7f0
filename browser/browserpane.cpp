#include "browser/browserpane.h"

#include "platform/files.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestra {

TBrowserPane::TBrowserPane(QWidget* parent, char paneNumber, std::string path)
    : QWidget(parent), Path(std::move(path)), Number(paneNumber),
      TitleBox(new QLabel(QString::fromStdString(DisplayName(Path)), this)),
      List(new QListView(this)) {
    setObjectName(QStringLiteral("pane%1").arg(QChar(paneNumber)));
    List->setObjectName(QStringLiteral("FileList"));
    List->setUniformItemSizes(true);
    List->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TitleBox);
    layout->addWidget(List);
}

} // namespace kestra
