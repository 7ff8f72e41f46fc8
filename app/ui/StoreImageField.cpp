/*
 * Lets a user pick, preview, upload and remove one image. The preview widget draws one of five
 * states, chosen from its busy flag, image, broken flag and placeholder. The field holds the
 * current address, loads its picture through the shared loader and runs the pick, shrink and
 * upload sequence as a coroutine. Both loading and uploading can outlive the field, so they hold a
 * QPointer to it and test it after waiting; a generation counter also discards pictures that
 * arrive for an earlier address.
 */
#include "ui/StoreImageField.h"

#include "core/errors/ImageFailures.h"
#include "core/platform/FileSelector.h"
#include "core/platform/PlatformServices.h"
#include "core/session/ServiceProviders.h"
#include "core/state/Watch.h"
#include "ui/theme/Motion.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "core/upload/ImageFormat.h"
#include "core/upload/ImageReencode.h"
#include "core/upload/UploadErrorText.h"
#include "core/upload/UploadLog.h"
#include "core/upload/UploadRepositoryProvider.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/ImageLoader.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <coroutine>
#include <stdexcept>

namespace quoven {

namespace {

constexpr double defaultPreviewSize = 180;
// A picked file is read whole before it is shrunk; beyond this it is refused
// unread, whatever the shrinking might have made of it.
constexpr qint64 maxPickedFileBytes = 64 * 1024 * 1024;

// Resumes the coroutine on the next turn of the event loop, after the
// events already queued (the pending repaint among them).
struct NextLoopTurn
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        // Posting to the application object makes the coroutine resume on that object's thread,
        // and the queued connection keeps it from resuming inside this call.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

// A framed picture: mountains and a sun.
void paintImageGlyph(QPainter &painter, const QRectF &rect, const QColor &colour, bool broken)
{
    // The shapes below use a 24-unit grid. A 48 px rect gives a scale of 2, which also widens the
    // 1.8 pen to 3.6 px.
    const double s = rect.width() / 24.0;
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(s, s);
    QPen pen(colour, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
    painter.drawEllipse(QPointF(9, 9.5), 1.8, 1.8);
    QPainterPath hills;
    hills.moveTo(4, 18);
    hills.lineTo(10, 12.5);
    hills.lineTo(14, 16);
    hills.lineTo(16.5, 13.5);
    hills.lineTo(20, 17);
    painter.drawPath(hills);
    if (broken) {
        painter.drawLine(QPointF(3, 3), QPointF(21, 21));
    }
    painter.restore();
}

}  // namespace

// ---- StoreImagePreview ------------------------------------------------------

StoreImagePreview::StoreImagePreview(double basis, double aspectRatio, bool circular, QWidget *parent)
    : QWidget(parent)
    , m_basis(basis)
    , m_aspect(aspectRatio > 0 ? aspectRatio : 1.0)
    , m_circular(circular)
{
    // Height follows width, so layouts ask heightForWidth() and the shape keeps its aspect ratio
    // when it has to narrow.
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StoreImagePreview::setBusy(bool busy)
{
    // The stored image is kept while busy; content() ranks busy first, so the picture comes back
    // when the work ends.
    m_busy = busy;
    syncSpinner();
    placePlaceholder();
    update();
}

void StoreImagePreview::setImage(const QImage &image)
{
    m_image = image;
    m_broken = false;
    placePlaceholder();
    update();
}

void StoreImagePreview::setBroken()
{
    m_image = QImage();
    m_broken = true;
    placePlaceholder();
    update();
}

void StoreImagePreview::clearImage()
{
    m_image = QImage();
    m_broken = false;
    placePlaceholder();
    update();
}

void StoreImagePreview::setPlaceholder(QWidget *placeholder)
{
    // The old placeholder is deleted later rather than at once, so events already under way for it
    // can finish. The new one becomes a child of the preview, which then owns it.
    if (m_placeholder)
        m_placeholder->deleteLater();
    m_placeholder = placeholder;
    if (placeholder)
        placeholder->setParent(this);
    placePlaceholder();
}

StoreImagePreview::Content StoreImagePreview::content() const
{
    // The order is the priority: the spinner hides everything, a picture beats the broken mark,
    // and the placeholder or default icon shows only when none of those apply.
    if (m_busy)
        return Content::busy;
    if (!m_image.isNull())
        return Content::image;
    if (m_broken)
        return Content::broken;
    return m_placeholder ? Content::placeholder : Content::icon;
}

QRectF StoreImagePreview::shapeRect() const
{
    // With basis 180 and aspect 1.5 the shape is 270 by 180; in a widget 200 wide it becomes 200
    // by about 133. The basis is therefore the full height, not the width.
    const double w = std::min(m_basis * m_aspect, double(width()));
    return QRectF(0, 0, w, w / m_aspect);
}

QSize StoreImagePreview::sizeHint() const
{
    const double w = m_basis * m_aspect;
    return QSize(int(std::round(w)), int(std::round(w / m_aspect)));
}

QSize StoreImagePreview::minimumSizeHint() const
{
    return QSize(24, int(std::round(24 / m_aspect)));
}

int StoreImagePreview::heightForWidth(int width) const
{
    // Must stay in step with shapeRect(), or the shape would be cut off or leave a gap below it.
    const double w = std::min(m_basis * m_aspect, double(width));
    return int(std::round(w / m_aspect));
}

void StoreImagePreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePlaceholder();
}

void StoreImagePreview::placePlaceholder()
{
    if (!m_placeholder)
        return;
    // The placeholder is a real child widget, so it needs moving on resize and hiding whenever
    // another state wins. For that reason every setter that changes the state calls this method.
    m_placeholder->setGeometry(shapeRect().toRect());
    m_placeholder->setVisible(content() == Content::placeholder);
}

void StoreImagePreview::syncSpinner()
{
    // With animations disabled the ring is still painted while busy, but it stands still at the
    // last angle.
    const bool spin = m_busy && !animationsDisabled();
    if (spin && !m_spin) {
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(360.0);
        m_spin->setDuration(900);
        // -1 loops without end, one turn per 900 ms, until the branch below stops it.
        m_spin->setLoopCount(-1);
        connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_angle = v.toDouble();
            update();
        });
        m_spin->start();
    } else if (!spin && m_spin) {
        m_spin->stop();
        // Clearing the pointer after deleteLater() lets the next busy period create a fresh
        // animation, and makes repeated calls with the same state do nothing.
        m_spin->deleteLater();
        m_spin = nullptr;
    }
}

void StoreImagePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF shape = shapeRect().adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    if (m_circular)
        clip.addEllipse(shape);
    else
        clip.addRoundedRect(shape, 12, 12);

    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::hoverFill);
    painter.drawPath(clip);

    // Wide shapes get a fixed 48 px icon; below 96 px it shrinks with the shape, for example to 21
    // px at a width of 50.
    const double iconSide = shape.width() >= 96 ? 48 : 0.42 * shape.width();
    const QRectF iconRect(shape.center() - QPointF(iconSide / 2, iconSide / 2), QSizeF(iconSide, iconSide));
    switch (content()) {
    case Content::busy: {
        const QRectF ring(shape.center() - QPointF(14, 14), QSizeF(28, 28));
        QPen pen(palette::brandTeal, 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, counter-clockwise when positive. The negated
        // angle turns the ring clockwise, and 270 * 16 draws three quarters of it.
        painter.drawArc(ring.adjusted(1.5, 1.5, -1.5, -1.5), int(-m_angle * 16), 270 * 16);
        break;
    }
    case Content::image: {
        painter.save();
        painter.setClipPath(clip);
        // Cover: fill the shape, cropping what overflows.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(shape.size(), Qt::KeepAspectRatioByExpanding);
        // A 400 by 200 image in a 180 by 180 shape scales to 360 by 180, so centring it leaves 90
        // px on each side for the clip to cut away.
        const QRectF target(shape.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        painter.drawImage(target, m_image);
        painter.restore();
        break;
    }
    case Content::broken: paintImageGlyph(painter, iconRect, palette::muted, true); break;
    case Content::icon: paintImageGlyph(painter, iconRect, palette::muted, false); break;
    case Content::placeholder: break;
    }

    // The border comes last so that it covers the edge of the clipped picture.
    painter.setPen(QPen(palette::border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(clip);
}

// ---- StoreImageField --------------------------------------------------------

StoreImageField::StoreImageField(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
    , m_url(m_settings.imageUrl.value_or(QString()))
{
    const double basis = m_settings.previewSize.value_or(defaultPreviewSize);
    m_preview = new StoreImagePreview(basis, m_settings.aspectRatio, m_settings.circular);
    m_preview->setPlaceholder(m_settings.placeholder);
    // The preview owns the placeholder now, so the settings must not keep a second pointer to it.
    m_settings.placeholder = nullptr;

    m_title = plainLabel({}, 13.5, 600, palette::ink);
    m_title->setWordWrap(true);
    // The hint label exists only if the field was built with a hint, hence the null checks on
    // m_hint elsewhere.
    if (m_settings.hint) {
        m_hint = plainLabel({}, 12, 400, palette::muted);
        m_hint->setWordWrap(true);
    }
    m_choose = new SecondaryButton;
    m_choose->setBodyHeight(44);
    m_choose->setObjectName(QStringLiteral("imageFieldChoose"));
    m_remove = new SecondaryButton;
    m_remove->setBodyHeight(44);
    m_remove->setObjectName(QStringLiteral("imageFieldRemove"));
    m_errorLabel = plainLabel({}, 12, 400, palette::errorText);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();

    auto *titleBox = new QVBoxLayout;
    titleBox->setContentsMargins(0, 0, 0, 0);
    titleBox->setSpacing(2);
    titleBox->addWidget(m_title);
    if (m_hint)
        titleBox->addWidget(m_hint);

    // A plain QBoxLayout, because placeButtons() switches its direction between a row and a
    // column.
    auto *buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addWidget(m_choose);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    m_buttons = buttons;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_settings.circular) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto *box = new QWidget;
        // The fixed width holds the circle at its basis while the title takes the rest of the row.
        box->setFixedWidth(int(std::round(basis)));
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(m_preview);
        row->addWidget(box, 0, Qt::AlignVCenter);
        row->addLayout(titleBox, 1);
        column->addLayout(row);
        column->addSpacing(10);
    } else {
        column->addLayout(titleBox);
        column->addSpacing(8);
        column->addWidget(m_preview);
        column->addSpacing(8);
    }
    column->addLayout(buttons);
    column->addSpacing(4);
    column->addWidget(m_errorLabel);

    watch(this, container, appLocalizationsProvider, [this](const AppLocalizations &texts) {
        m_texts = texts;
        retranslate();
    });
    // Besides loading the picture, this connects the button actions and sets the visibility of the
    // remove button through refreshButtons().
    showUrl();
}

void StoreImageField::setTexts(std::optional<QString> label, std::optional<QString> hint)
{
    m_settings.label = std::move(label);
    m_settings.hint = std::move(hint);
    retranslate();
}

void StoreImageField::retranslate()
{
    m_title->setText(m_settings.label.value_or(pickText(m_texts, QStringLiteral("Hình ảnh"), QStringLiteral("Image"))));
    if (m_hint)
        m_hint->setText(m_settings.hint.value_or(QString()));
    m_choose->setText(pickText(m_texts, QStringLiteral("Chọn ảnh"), QStringLiteral("Choose file")));
    m_remove->setText(pickText(m_texts, QStringLiteral("Xoá ảnh"), QStringLiteral("Remove")));
    // New texts change the button widths, so whether they fit side by side has to be decided
    // again.
    placeButtons();
}

void StoreImageField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void StoreImageField::placeButtons()
{
    if (!m_buttons)
        return;
    int needed = m_choose->sizeHint().width();
    // isHidden() is used because isVisible() is also false while the field itself has not been
    // shown yet. Buttons hinted at 120 and 110 px need 120 + 8 + 110 = 238, so a field 200 wide
    // stacks them.
    if (!m_remove->isHidden())
        needed += m_buttons->spacing() + m_remove->sizeHint().width();
    const QBoxLayout::Direction direction = needed > width() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_buttons->direction() != direction)
        m_buttons->setDirection(direction);
}

void StoreImageField::setImageUrl(const std::optional<QString> &imageUrl)
{
    const QString previous = m_settings.imageUrl.value_or(QString());
    const QString next = imageUrl.value_or(QString());
    m_settings.imageUrl = imageUrl;
    // An owner repeating its old address must not undo a local upload or removal, and one echoing
    // the address it got from onChanged must not trigger a reload. If A was given and B uploaded,
    // passing A again keeps B, and passing B is merely recorded.
    if (next == previous || next == m_url)
        return;
    m_url = next;
    showUrl();
}

void StoreImageField::showUrl()
{
    // Advanced even when the address is empty, so a load still running cannot bring back a picture
    // that was removed.
    const quint64 generation = ++m_loadGeneration;
    const QString url = currentUrl();
    refreshButtons();
    if (url.isEmpty()) {
        m_preview->clearImage();
        return;
    }
    // Drops the previous picture first, so it is not shown as if it belonged to the new address
    // while the load runs.
    m_preview->clearImage();
    ImageLoader *loader = sharedImageLoader();
    if (!loader) {
        m_preview->setBroken();
        return;
    }
    // Detached: the field may be gone, or show another address, by the time
    // the picture arrives.
    [](QPointer<StoreImageField> self, ImageLoader *loader, QUrl address, quint64 generation) -> QCoro::Task<> {
        // The lambda captures nothing: its parameters are copied into the coroutine frame, while
        // captures would vanish with the temporary closure at the first suspension. Nobody awaits
        // the task, so each exception has to be handled in here.
        try {
            const QImage image = co_await loader->load(address);
            if (self && self->m_loadGeneration == generation)
                self->m_preview->setImage(image);
        } catch (const std::exception &e) {
            qCDebug(lcUpload).noquote() << "[upload] không hiện được ảnh:" << e.what();
            if (self && self->m_loadGeneration == generation)
                self->m_preview->setBroken();
        } catch (...) {
            if (self && self->m_loadGeneration == generation)
                self->m_preview->setBroken();
        }
    }(QPointer<StoreImageField>(this), loader, QUrl(url), generation);
}

void StoreImageField::refreshButtons()
{
    // Empty handlers while busy keep a second pick or a removal from starting in the middle of an
    // upload.
    if (m_busy) {
        m_choose->setOnPressed({});
        m_remove->setOnPressed({});
    } else {
        // The task object is dropped on purpose; the coroutine goes on by itself and reports its
        // own errors.
        m_choose->setOnPressed([this] { [[maybe_unused]] auto task = pickAndUploadImage(); });
        m_remove->setOnPressed([this] { removeImage(); });
    }
    // Visibility is set before placeButtons(), which leaves a hidden remove button out of its
    // width sum.
    m_remove->setVisible(!currentUrl().isEmpty());
    placeButtons();
}

void StoreImageField::setBusy(bool busy)
{
    m_busy = busy;
    m_preview->setBusy(busy);
    refreshButtons();
}

void StoreImageField::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    m_errorLabel->setText(m_error.value_or(QString()));
    // No error hides the label, so it takes no space under the buttons.
    m_errorLabel->setVisible(m_error.has_value());
}

void StoreImageField::removeImage()
{
    m_url.clear();
    showUrl();
    // Copied to a local so that the function object stays alive even if the callback destroys this
    // field. The empty string tells the owner that the image was removed.
    auto onChanged = m_settings.onChanged;
    if (onChanged)
        onChanged(QString());
}

QCoro::Task<> StoreImageField::pickAndUploadImage()
{
    // The field can be destroyed during each wait below, so members are reached through self after
    // a co_await, never through this.
    QPointer<StoreImageField> self(this);
    // Taken now: the owner still hears how the attempt ended after the field
    // is gone.
    const auto onBusyChanged = m_settings.onBusyChanged;
    const auto onChanged = m_settings.onChanged;
    const AppLocalizations texts = appTextsOf(m_container);
    const QString storeId = m_settings.storeId;
    const StoreImageKind kind = m_settings.kind;
    const int maxSide = m_settings.maxSide;
    // Used for the upload even after the field is gone, so the container has to outlive the
    // attempt.
    ProviderContainer *container = &m_container;
    // Each way out goes through this. On a cancelled dialog the owner therefore hears false
    // without a true before it, and its callback has to accept that.
    const auto endAttempt = [&] {
        if (self)
            self->setBusy(false);
        if (onBusyChanged)
            onBusyChanged(false);
    };

    try {
        FileDialogOptions options;
        options.title = pickText(texts, QStringLiteral("Chọn ảnh"), QStringLiteral("Choose file"));
        options.filters = {{pickText(texts, QStringLiteral("Ảnh"), QStringLiteral("Images")),
                            {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                             QStringLiteral("*.webp"), QStringLiteral("*.gif"), QStringLiteral("*.bmp")}}};
        FileSelector &selector = container->read(platformServicesProvider)->fileSelector();
        const std::optional<QString> picked = co_await selector.openFile(std::move(options));
        // Cancelling leaves an earlier error message in place, as it is cleared only once a file
        // has been chosen.
        if (!picked || picked->isEmpty()) {
            endAttempt();
            co_return;
        }
        // The field vanished while the dialog was open: the attempt ends without reading or
        // uploading the file.
        if (!self) {
            endAttempt();
            co_return;
        }
        self->setError(std::nullopt);
        self->setBusy(true);
        if (onBusyChanged)
            onBusyChanged(true);

        QFile file(*picked);
        // Checked before opening, so an oversized file is never loaded into memory; exactly
        // 67108864 bytes still passes. The throw lands in the handler below, like other failures.
        if (file.size() > maxPickedFileBytes)
            throw ImageTooLarge(file.size());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("không đọc được tệp ảnh: " + file.errorString().toStdString());
        QByteArray bytes = file.readAll();
        file.close();

        // Let the progress ring reach the screen before the heavy work.
        self->m_preview->update();
        co_await NextLoopTurn();
        co_await NextLoopTurn();

        // Accepts both separator styles. For C:\a\photo.png the last one is at 4 and the name
        // starts at 5; with none, lastIndexOf gives -1 and the whole string is the name.
        const int separator = std::max(picked->lastIndexOf(QLatin1Char('\\')), picked->lastIndexOf(QLatin1Char('/')));
        const QString extension = imageFileExtension(picked->mid(separator + 1));
        // The bytes are moved to avoid a second copy of a large file. The upload uses the
        // extension that comes back with the result rather than the picked file's.
        const EncodedImage image = co_await shrinkPickedImageInBackground(std::move(bytes), extension, maxSide);
        const UploadRepository service = container->read(uploadRepositoryProvider);
        const QString url = co_await uploadStoreImage(service, image.bytes, image.extension, kind, storeId);
        if (self) {
            // Set before onChanged runs, so an owner that answers by calling setImageUrl() with
            // this address causes no second load.
            self->m_url = url;
            self->showUrl();
        }
        if (onChanged)
            onChanged(url);
    } catch (...) {
        // Kept as a pointer because the error is needed twice: rethrown here to log its text, then
        // turned into a message for the user.
        const std::exception_ptr error = std::current_exception();
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            qCWarning(lcUpload).noquote() << "[upload] tải ảnh lên hỏng:" << e.what();
        } catch (...) {
            qCWarning(lcUpload).noquote() << "[upload] tải ảnh lên hỏng";
        }
        // After a failure m_url is untouched, so the earlier picture returns once busy ends. If
        // the field is gone, the failure is only logged.
        if (self)
            self->setError(uploadErrorText(error, texts));
    }
    // Reached after success and failure alike; the early returns above call it themselves.
    endAttempt();
}

}  // namespace quoven
