/*
 * Lists an employee's papers as cards and lets the user add or delete one. The tab binds the
 * documents provider for the employee id to an AsyncValueView, whose builder turns a loaded list
 * into cards and an add action. Adding and deleting each go through a dialog first, then wrap the
 * repository call in an EmployeeRecordAction and hand it to runEmployeeRecordWrite(). From the
 * dialog on, both hold the widget given by employeeProfileHolding() instead of the tab, because a
 * rebuild of the profile replaces its tabs while a dialog may still be open.
 */
#include "staff/ui/EmployeeDocumentsTab.h"

#include "staff/EmployeeFile.h"
#include "staff/EmployeeFileRules.h"
#include "staff/HrRepository.h"
#include "staff/ui/EmployeeFileFaces.h"
#include "staff/ui/EmployeeRecordWrite.h"

#include "core/refresh/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "ui/AppCard.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/IconTextButton.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace quoven {

namespace {

QString paperPick(const AppLocalizations &t, const char *vi, const char *en)
{
    return pickText(t, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// Asks first and deletes only after a yes. The id and the paper come by value, since the card and
// the list they were taken from can be replaced while the question is open.
void confirmDeleteDocument(QWidget *tab, ProviderContainer &container, QString employeeId, EmployeeDocument paper)
{
    const AppLocalizations t = appTextsOf(container);
    // A paper without a title is named by its type, so the question does not end in a blank: an
    // untitled DEGREE paper is asked about by the label of DEGREE.
    const QString name = paper.title.isEmpty() ? documentTypeLabel(paper.type, t) : paper.title;
    const QString question = pickText(t, QStringLiteral("Xoá tài liệu ") + name + u'?',
                                      QStringLiteral("Delete document ") + name + u'?');
    ProviderContainer *c = &container;
    // Guards the profile widget and not the tab. A tab replaced during the question would
    // otherwise turn the guard null and drop a delete the user has confirmed.
    const QPointer<QWidget> shown(employeeProfileHolding(tab));
    const QString documentId = paper.id;
    runDetached(
        [shown, c, employeeId, documentId, question]() -> QCoro::Task<> {
            if (!shown)
                co_return;
            const bool confirmed = co_await confirmDeleteAction(shown, *c, question);
            // The wait lasts as long as the user takes, so the pointer is checked again after it.
            // A refusal or a closed profile ends here with nothing sent.
            if (!confirmed || !shown)
                co_return;
            // Only the document id is fixed here; the repository and the store id are handed to
            // the action by its caller when it runs.
            const QString target = documentId;
            const EmployeeRecordAction action = [target](std::shared_ptr<HrRepository> repository,
                                                         QString storeId) {
                return deleteEmployeeDocument(std::move(repository), std::move(storeId), target);
            };
            co_await runEmployeeRecordWrite(shown, *c, employeeId, action);
        },
        QStringLiteral("[staff] xoá tài liệu"));
}

// Returns a card without a parent for the builder to pass on. The delete handler keeps its own
// copy of the paper, because the reference points into the builder's list and the button stays
// after the builder has returned.
QWidget *documentCard(QWidget *tab, ProviderContainer &container, const QString &employeeId,
                      const EmployeeDocument &paper, const AppLocalizations &t)
{
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = new ElidedLabel(paper.title, appFont(14, 600), palette::ink);
    title->setObjectName(QStringLiteral("document-title"));
    texts->addWidget(title);
    // The type is there in any case, the expiry only when one is stored: a paper with an empty
    // expiresAt shows the type label alone, without separator or dash.
    QString detail = documentTypeLabel(paper.type, t);
    if (!paper.expiresAt.isEmpty())
        detail += QStringLiteral(" · ") + paperPick(t, "Ngày hết hạn", "Expires") + QStringLiteral(": ")
            + formatDateOrDash(paper.expiresAt);
    QLabel *line = plainLabel(detail, 12, 400, palette::muted);
    line->setObjectName(QStringLiteral("document-detail"));
    line->setWordWrap(true);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    ProviderContainer *c = &container;
    // Guarding the tab is enough for the press itself, as the card sits inside it.
    // confirmDeleteDocument() then moves on to the profile widget for the longer wait.
    const QPointer<QWidget> shown(tab);
    auto *remove = new IconTextButton(QStringLiteral("delete_forever"), paperPick(t, "Xoá", "Delete"),
                                      [shown, c, employeeId, paper] {
                                          if (shown)
                                              confirmDeleteDocument(shown, *c, employeeId, paper);
                                      });
    remove->setObjectName(QStringLiteral("document-delete"));
    remove->setColour(palette::errorText);
    row->addWidget(remove, 0, Qt::AlignVCenter);
    auto *card = new AppCard(body, QMargins(12, 12, 12, 12));
    card->setObjectName(QStringLiteral("document-card"));
    return card;
}

// The add form while its dialog is open.
struct NewDocumentInput
{
    // The combo box opens on this value and Save sends it if the user picks nothing, so it has to
    // be one of documentTypeCodes().
    QString type = QStringLiteral("DEGREE");
    QString title;
    // No value means no date was chosen; Save sends an empty text for it.
    std::optional<QDate> issued;
    std::optional<QDate> expires;
};

}  // namespace

// Takes only the id from the employee, so other changes to the record do not matter to this tab.
// Loading, failure and data all reach the screen through the bound view.
EmployeeDocumentsTab::EmployeeDocumentsTab(ProviderContainer &container, const Employee &employee, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("employee-documents-tab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const AppLocalizations t = appTextsOf(container);
    ProviderContainer *c = &container;
    const QPointer<EmployeeDocumentsTab> self(this);
    const QString employeeId = employee.id;
    // Runs anew for a new list, so the add action and the cards are created on each call and
    // nothing may hold on to them. The texts are those of the time the tab was built.
    const auto builder = [self, c, employeeId, t](const QList<EmployeeDocument> &papers, bool) -> QWidget * {
        auto *add = new IconLabelAction(paperPick(t, "Thêm tài liệu", "Add document"), AppIcon::plus, [self, c, employeeId] {
            if (!self)
                return;
            QWidget *context = self;
            runDetached([context, c, employeeId]() { return showAddDocumentDialog(context, *c, employeeId); },
                        QStringLiteral("[staff] thêm tài liệu"));
        });
        add->setObjectName(QStringLiteral("document-add"));
        QList<QWidget *> cards;
        for (const EmployeeDocument &paper : papers)
            cards.append(documentCard(self, *c, employeeId, paper, t));
        // An empty list arrives here as no cards, together with the sentence for that case. The
        // add action is passed either way, so a first paper can be added.
        return employeeFileFace(add, cards, paperPick(t, "Chưa có tài liệu", "No documents yet"),
                                QStringLiteral("documents-empty"));
    };
    auto *view = new AsyncValueView<QList<EmployeeDocument>>(builder, employeeFileViewSettings(t));
    view->setObjectName(QStringLiteral("documents-view"));
    column->addWidget(view, 1);
    // Comes last, when the view is already in the layout and ready for a value. The provider is
    // chosen by employee id, so the tab shows the papers of that employee only.
    bindAsyncValue(view, container, employeeDocumentsProvider(employeeId));
}

// Completes with the dialog and not with the write, which Save starts as a task of its own. The id
// comes by value because the coroutine can outlast the caller's copy.
QCoro::Task<> showAddDocumentDialog(QWidget *context, ProviderContainer &container, QString employeeId)
{
    const AppLocalizations t = appTextsOf(container);
    ProviderContainer *c = &container;
    // Looked up now, while the tab passed as context still exists; by the time Save is pressed a
    // rebuild may have replaced it.
    const QPointer<QWidget> tab(employeeProfileHolding(context));
    // Shared by the field callbacks and the Save handler: the fields write into it as the user
    // edits, and Save reads it. Shared ownership keeps it alive for whichever of them goes last.
    const auto input = std::make_shared<NewDocumentInput>();
    const DialogBuilder builder = [c, t, input, tab, employeeId](DialogRoute &route) -> QWidget * {
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        QList<SelectItem> types;
        for (const QString &code : documentTypeCodes())
            types.append(SelectItem{code, documentTypeLabel(code, t)});
        auto *type = new AppComboBox(AppComboBox::Settings{types, input->type, [input](const QVariant &value) {
                                                               // An empty selection is ignored and the last code
                                                               // stays, so the paper is not sent without a type.
                                                               if (!value.toString().isEmpty())
                                                                   input->type = value.toString();
                                                           },
                                                           paperPick(t, "Loại tài liệu", "Document type"), {}, {}});
        type->setObjectName(QStringLiteral("document-type"));
        column->addWidget(type);
        AppTextField::Settings title;
        title.label = paperPick(t, "Tên tài liệu", "Document title");
        title.key = QStringLiteral("document-title-field");
        title.container = c;
        // The title is kept as typed. It may stay empty, in which case the delete question falls
        // back to the type label.
        title.onChanged = [input](const QString &text) { input->title = text; };
        column->addWidget(new AppTextField(title));
        auto *issued = new DateFieldRow(*c, paperPick(t, "Ngày cấp", "Issued"), std::nullopt, true);
        issued->setObjectName(QStringLiteral("document-issued"));
        // The row is both sender and context, so the connection ends with it and the captured
        // pointer is not used after the row is gone.
        QObject::connect(issued, &DateFieldRow::dateChanged, issued, [input, issued] { input->issued = issued->date(); });
        column->addWidget(issued);
        auto *expires = new DateFieldRow(*c, paperPick(t, "Ngày hết hạn", "Expires"), std::nullopt, true);
        expires->setObjectName(QStringLiteral("document-expires"));
        QObject::connect(expires, &DateFieldRow::dateChanged, expires,
                         [input, expires] { input->expires = expires->date(); });
        column->addWidget(expires);
        QLabel *note = plainLabel(paperPick(t, "Chỉ lưu thông tin, không lưu ảnh CCCD.",
                                            "Details only — no ID photos are stored."),
                                  12, 400, palette::muted);
        note->setWordWrap(true);
        column->addWidget(note);
        QPointer<DialogRoute> closing(&route);
        auto *cancel = new SecondaryButton(paperPick(t, "Huỷ", "Cancel"), [closing] {
            if (closing)
                closing->dismiss();
        });
        cancel->setObjectName(QStringLiteral("document-cancel"));
        auto *save = new AccentButton(paperPick(t, "Lưu", "Save"), [closing, input, tab, c, employeeId] {
            // A second press while the dialog fades out would send it twice.
            if (!closing || closing->isClosing())
                return;
            // Copied before the dialog is dismissed, so an edit made while it fades out does not
            // change what is sent.
            const NewDocumentInput now = *input;
            closing->dismiss();
            // The write needs a live widget as its context. Without the profile the form just
            // closes and nothing is sent.
            if (!tab)
                return;
            QWidget *context = tab;
            const QString id = employeeId;
            // The create call takes dates as text, with an empty one for a date not chosen. An
            // issue date without an expiry thus sends one formatted date and one empty text, and
            // the card later leaves the expiry out.
            const QString issuedText = now.issued ? formatQueryDate(*now.issued) : QString();
            const QString expiresText = now.expires ? formatQueryDate(*now.expires) : QString();
            // Holds everything by value, because the dialog and its fields may be gone by the time
            // the action runs.
            const EmployeeRecordAction action = [id, now, issuedText, expiresText](
                                                    std::shared_ptr<HrRepository> repository, QString storeId) {
                return createEmployeeDocument(std::move(repository), std::move(storeId), id, now.type, now.title,
                                              issuedText, expiresText);
            };
            // The button handler is a plain callback and cannot wait, so the write runs detached,
            // with the profile widget as its context.
            runDetached([context, c, id, action]() { return runEmployeeRecordWrite(context, *c, id, action); },
                        QStringLiteral("[staff] lưu tài liệu"));
        });
        save->setObjectName(QStringLiteral("document-save"));
        AppDialog::Settings settings;
        settings.title = paperPick(t, "Thêm tài liệu", "Add document");
        settings.content = body;
        settings.actions = {cancel, save};
        settings.maxWidth = 460;
        auto *card = new AppDialog(settings);
        card->setObjectName(QStringLiteral("addDocumentDialog"));
        return card;
    };
    co_await showAppDialog(context, builder);
}

}  // namespace quoven
