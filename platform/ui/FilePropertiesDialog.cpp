/*
 * Fills a small read-only window with what Qt and the program's helpers report about one path. The
 * constructor does all the work: it reads the item, adds a form row for each value that applies,
 * and puts a Close button below. Nothing is refreshed afterwards, so later changes to the file do
 * not show.
 */
#include "platform/ui/FilePropertiesDialog.h"

#include "core/z_Translate.h"
#include "platform/FileOwner.h"
#include "platform/z_API_Helper_Functions.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

namespace {

// Builds nine characters in the order owner, group, others, with "-" for a missing right: mode
// 0754 gives "rwxr-xr--".
QString PermissionText(QFileDevice::Permissions permissions)
{
    // The order of the rows is the order of the letters. The Owner flags are used, not the User
    // ones, which in Qt describe the rights of the current user.
    const std::pair<QFileDevice::Permission, QChar> bits[] = {
        {QFileDevice::ReadOwner, u'r'}, {QFileDevice::WriteOwner, u'w'}, {QFileDevice::ExeOwner, u'x'},
        {QFileDevice::ReadGroup, u'r'}, {QFileDevice::WriteGroup, u'w'}, {QFileDevice::ExeGroup, u'x'},
        {QFileDevice::ReadOther, u'r'}, {QFileDevice::WriteOther, u'w'}, {QFileDevice::ExeOther, u'x'},
    };
    QString text;
    for (const auto& [bit, letter] : bits)
        text += permissions.testFlag(bit) ? letter : u'-';
    return text;
}

// The label is created without a parent; it gets one when its form is added to the dialog's
// layout.
QLabel* ValueLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

FilePropertiesDialog::FilePropertiesDialog(const QString& path, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"FilePropertiesDialog"_qs);
    const QFileInfo item(path);
    setWindowTitle(item.fileName());

    const QLocale locale;
    auto* form = new QFormLayout;
    form->addRow(z_Translate::TL(4903, u"Name:"_qs), ValueLabel(item.fileName()));
    form->addRow(z_Translate::TL(4904, u"Ordner:"_qs), ValueLabel(item.path()));
    // exists() follows links and is false for a link whose target is gone, so isSymLink() keeps
    // the rows for such a link. An item that is missing altogether shows only name and folder.
    if (item.exists() || item.isSymLink()) {
        const QString type = item.isSymLink() ? z_Translate::TL(4906, u"Verknüpfung → %1"_qs, item.symLinkTarget())
                                              : QMimeDatabase().mimeTypeForFile(item).comment();
        form->addRow(z_Translate::TL(4905, u"Typ:"_qs), ValueLabel(type));
        // isFile() also follows links, so a link to a file gets a size row, while a folder gets
        // none.
        if (item.isFile())
            form->addRow(z_Translate::TL(4907, u"Größe:"_qs),
                         ValueLabel(z_API_Helper_Functions::FormatByteSizeAuto(item.size(), true, locale)));
        form->addRow(z_Translate::TL(4908, u"Geändert:"_qs),
                     ValueLabel(locale.toString(item.lastModified(), QLocale::LongFormat)));
        form->addRow(z_Translate::TL(4909, u"Besitzer:"_qs), ValueLabel(modMain::GetFileOwner(path)));
        form->addRow(z_Translate::TL(4910, u"Rechte:"_qs), ValueLabel(PermissionText(item.permissions())));
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, so it triggers rejected and not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Constructed with the dialog, this layout becomes its layout, and what is added to it passes
    // to the dialog's ownership.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}
