/*
 * Runs file dialogs as coroutines: each public call hands its options and a dialog kind to
 * runDialog, which sets up a QFileDialog, opens it and suspends until it finishes. The chosen
 * paths come back as a list, which the calls for a single path reduce to its first entry. A
 * cancelled dialog gives an empty list, or no path.
 */
#include "core/platform/QtFileSelector.h"

#include <QCoro/QCoroSignal>
#include <QFileDialog>

namespace quoven {

namespace {

enum class DialogKind { openOne, openMany, save };

// Builds the form QFileDialog parses: the label "Images" with the patterns *.png and *.jpg becomes
// "Images (*.png *.jpg)".
QStringList nameFilters(const QList<FileFilter> &filters)
{
    QStringList result;
    for (const FileFilter &filter : filters)
        result.append(filter.label + QStringLiteral(" (") + filter.patterns.join(u' ') + u')');
    return result;
}

QCoro::Task<QStringList> runDialog(QPointer<QWidget> parent, FileDialogOptions options, DialogKind kind)
{
    auto *dialog = new QFileDialog(parent, options.title, options.directory);
    // The dialog has to outlive its closing, because the selection is read from it after the
    // await.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!options.filters.isEmpty())
        dialog->setNameFilters(nameFilters(options.filters));
    switch (kind) {
    case DialogKind::openOne:
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case DialogKind::openMany:
        dialog->setFileMode(QFileDialog::ExistingFiles);
        break;
    case DialogKind::save:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        if (!options.suggestedName.isEmpty())
            dialog->selectFile(options.suggestedName);
        break;
    }

    // The dialog belongs to its parent and can be destroyed with it during the wait; the guard
    // then reads null, and the answer is the same as for a cancel.
    QPointer<QFileDialog> guard(dialog);
    auto finished = qCoro(dialog, &QDialog::finished);
    dialog->open();
    const int result = co_await std::move(finished);
    if (!guard)
        co_return {};
    const QStringList files = result == QDialog::Accepted ? guard->selectedFiles() : QStringList();
    // Deletion is left to the event loop, since this code may be resumed from within the dialog's
    // own finished signal.
    guard->deleteLater();
    co_return files;
}

std::optional<QString> firstOf(const QStringList &files)
{
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

}  // namespace

QtFileSelector::QtFileSelector(QWidget *parent) : m_parent(parent) {}

QCoro::Task<std::optional<QString>> QtFileSelector::openFile(FileDialogOptions options)
{
    co_return firstOf(co_await runDialog(m_parent, std::move(options), DialogKind::openOne));
}

QCoro::Task<QStringList> QtFileSelector::openFiles(FileDialogOptions options)
{
    co_return co_await runDialog(m_parent, std::move(options), DialogKind::openMany);
}

QCoro::Task<std::optional<QString>> QtFileSelector::savePath(FileDialogOptions options)
{
    co_return firstOf(co_await runDialog(m_parent, std::move(options), DialogKind::save));
}

}  // namespace quoven
