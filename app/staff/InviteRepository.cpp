/*
 * Carries the requests for a store's invite codes and its staff's permissions, and words their
 * failures for the user. Path and body builders feed the repository's coroutines, whose replies
 * are read by the parsers of Invite.h. Two provider families wait for a chosen store before they
 * fetch the invite list or the permission preview. Failures arrive as exception pointers in the
 * functions at the end, which look at the HTTP status and the server's error code to pick a text.
 * Creating a code has a third result besides success and failure: created, but with an unreadable
 * answer.
 */
#include "staff/InviteRepository.h"

#include "staff/StaffLog.h"

#include "core/errors/ApiErrorBody.h"
#include "core/errors/FriendlyError.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/net/HttpFailure.h"
#include "core/net/OrderedJson.h"
#include "core/net/RecordFields.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/texts/AppTexts.h"

#include <QJsonArray>
#include <QJsonObject>

namespace quoven {

// The same path serves both the list (GET) and the creation of a code (POST).
QString invitesPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"invites"});
}

QString inviteRevokePath(const QString &storeId, const QString &inviteId)
{
    return apiPath({u"stores", storeId, u"invites", inviteId, u"revoke"});
}

QString invitePreviewPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"invites", u"preview"});
}

// Read by fetchStaffPermissions and written by putStaffPermission, so both address the same
// account resource.
QString staffPermissionsPath(const QString &storeId, const QString &accountId)
{
    return apiPath({u"stores", storeId, u"staff", accountId, u"permissions"});
}

QByteArray createInviteBody(const CreateInviteRequest &request)
{
    QJsonArray permissions;
    for (const InvitePermission &p : request.permissions)
        permissions.append(p.toJson());
    // A list of pairs keeps the members in the order written here, which a QJsonObject would sort
    // by key. These three go out each time, and an empty permission set is sent as `[]`.
    QList<QPair<QString, QJsonValue>> members{{QStringLiteral("role"), request.role},
                                              {QStringLiteral("permissions"), permissions},
                                              {QStringLiteral("expires_in_hours"), request.expiresInHours}};
    // Optional members are left out when empty, so the server sees an absent key and not a blank
    // text.
    if (!request.positionId.isEmpty())
        members.append({QStringLiteral("position_id"), request.positionId});
    if (!request.departmentId.isEmpty())
        members.append({QStringLiteral("department_id"), request.departmentId});
    // Tests whether a rate was given, not its value, so a rate of 0 is still sent.
    if (request.salaryRate)
        members.append({QStringLiteral("salary_rate"), double(*request.salaryRate)});
    if (!request.salaryMode.isEmpty())
        members.append({QStringLiteral("salary_mode"), request.salaryMode});
    // Trimmed before the test, so a description of spaces alone counts as none, and " cook " is
    // sent as "cook".
    const QString description = request.jobDescription.trimmed();
    if (!description.isEmpty())
        members.append({QStringLiteral("job_description"), description});
    return orderedJsonObjectText(members);
}

InviteRepository::InviteRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<QList<Invite>> InviteRepository::fetchInvites(QString storeId, QString status)
{
    const std::shared_ptr<ApiClient> client = m_client;
    // The status goes along even when it is empty, unlike the employee filters in HrRepository.
    const QueryItems query{{QStringLiteral("status"), status}};
    const ApiReply reply = co_await client->get(invitesPath(storeId), query);
    QList<Invite> invites;
    // Only a blank body reads as no invites. A literal `null` goes on to the array check and fails
    // there.
    if (reply.body.trimmed().isEmpty())
        co_return invites;
    if (!reply.json.isArray())
        throw RecordParseFailure("invites: reply is not a list");
    for (const QJsonValue &element : reply.json.toArray()) {
        if (!element.isObject())
            throw RecordParseFailure("invites: element is not an object");
        invites.append(Invite::fromJson(element.toObject()));
    }
    co_return invites;
}

QCoro::Task<> InviteRepository::revokeInvite(QString storeId, QString inviteId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    // The answer is not read. A refusal leaves as an exception, which classifyRevokeFailure can
    // sort afterwards.
    co_await client->post(inviteRevokePath(storeId, inviteId));
}

QCoro::Task<QStringList> InviteRepository::fetchInvitePreview(QString storeId, QString role)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const QueryItems query{{QStringLiteral("role"), role}};
    const ApiReply reply = co_await client->get(invitePreviewPath(storeId), query);
    // A reply that is no object gives an empty preview, because parseEffectivePermissions does not
    // throw for it.
    co_return parseEffectivePermissions(reply.json);
}

QCoro::Task<CreateInviteOutcome> InviteRepository::createInvite(QString storeId, CreateInviteRequest request)
{
    const std::shared_ptr<ApiClient> client = m_client;
    // Sent as ready-made bytes, since parsing the text back into a QJsonObject would lose the
    // member order.
    const RequestBody body = RequestBody::bytes(createInviteBody(request), QByteArrayLiteral("application/json"));
    // An exception from this await is let through as an ordinary failure. The lenient handling
    // starts only once a reply is there.
    const ApiReply reply = co_await client->post(invitesPath(storeId), body);
    // From here on the code exists: an answer that cannot be read must not
    // read as a failure, or a retry makes a second live code.
    if (reply.json.isObject()) {
        // A mistyped field ends in the empty handler and continues at the warning below, the same
        // way as a reply that is no object.
        try {
            CreatedInvite created = CreatedInvite::fromJson(reply.object());
            // Without a code there is nothing to show the user, so an empty one is treated like an
            // unreadable answer.
            if (!created.code.isEmpty())
                co_return CreateInviteOutcome{std::move(created)};
        } catch (const RecordParseFailure &) {
        }
    }
    // Logs the status and not the body, which could contain the invite code.
    qCWarning(lcStaff).noquote() << "[staff] mã mời đã tạo nhưng không đọc được trả lời, trạng thái" << reply.status;
    // Lets the caller tell "created but unseen" from a failure; unreadableInviteMessage has the
    // text for it.
    co_return CreateInviteOutcome{UnreadableCreatedInvite{}};
}

QCoro::Task<QList<StaffPermission>> InviteRepository::fetchStaffPermissions(QString storeId, QString accountId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(staffPermissionsPath(storeId, accountId));
    co_return parseStaffPermissions(reply.json);
}

QCoro::Task<> InviteRepository::putStaffPermission(QString storeId, QString accountId, QString permission,
                                                   bool allowed, bool reset)
{
    const std::shared_ptr<ApiClient> client = m_client;
    QList<QPair<QString, QJsonValue>> members{{QStringLiteral("permission"), permission}};
    // Sends either `reset` or `allowed`, not both. For "menu" with reset the body holds
    // `permission` and `reset`, and the `allowed` argument is ignored.
    if (reset)
        members.append({QStringLiteral("reset"), true});
    else
        members.append({QStringLiteral("allowed"), allowed});
    const RequestBody body = RequestBody::bytes(orderedJsonObjectText(members), QByteArrayLiteral("application/json"));
    co_await client->put(staffPermissionsPath(storeId, accountId), body);
}

const Provider<std::shared_ptr<InviteRepository>> inviteRepositoryProvider(
    "inviteRepository", [](Ref &ref) { return std::make_shared<InviteRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

namespace {

// The common first step of both builders below: it settles which store to ask before the
// repository is fetched.
QCoro::Task<QString> inviteStoreId(Ref &ref)
{
    storeScopedKeepAlive(ref);
    const QString storeId = ref.watch(currentStoreIdProvider);
    // With no store chosen the build waits here, whereas the expiring papers count answers 0 at
    // once. An empty list would claim that the store has no invites.
    if (storeId.isEmpty())
        co_await UntilStoreChosen{ref};
    co_return storeId;
}

QCoro::Task<QList<Invite>> buildInvites(Ref &ref, QString status)
{
    const QString storeId = co_await inviteStoreId(ref);
    // Held in a local so that the repository stays owned while its request is pending.
    const std::shared_ptr<InviteRepository> repository = ref.read(inviteRepositoryProvider);
    co_return co_await repository->fetchInvites(storeId, status);
}

QCoro::Task<QStringList> buildInvitePreview(Ref &ref, QString role)
{
    const QString storeId = co_await inviteStoreId(ref);
    const std::shared_ptr<InviteRepository> repository = ref.read(inviteRepositoryProvider);
    co_return co_await repository->fetchInvitePreview(storeId, role);
}

}  // namespace

// The family's argument becomes the `status` query value, so it has to be a status the server
// knows; inviteListErrorMessage has a text for one it rejects.
const AsyncFamily<QList<Invite>> invitesProvider("invites",
                                                 [](Ref &ref, const QString &status) { return buildInvites(ref, status); });
// The family's argument is the role whose default permissions are previewed.
const AsyncFamily<QStringList> invitePreviewProvider(
    "invitePreview", [](Ref &ref, const QString &role) { return buildInvitePreview(ref, role); });

namespace {
// One entry covers both families, and it is defined after them so that they are constructed first.
const AppResetListEntry inviteResetEntry{&invitesProvider, &invitePreviewProvider};

// The server's answer behind a failure; none when it did not answer or the
// failure is not the HTTP client's.
std::optional<HttpFailure> httpFailureOf(const std::exception_ptr &error)
{
    // Rethrowing a null exception pointer is not allowed, so this test must stay ahead of the
    // rethrow.
    if (!error)
        return std::nullopt;
    try {
        // An exception pointer does not reveal its type, so the exception is thrown again and
        // caught by type. The failure is returned as a copy that no longer depends on the
        // exception object.
        std::rethrow_exception(error);
    } catch (const HttpFailure &failure) {
        return failure;
    } catch (...) {
    }
    return std::nullopt;
}

// One wording for the refused list, creation and revocation, so the three cannot drift apart.
QString noInviteRight(const AppLocalizations &t)
{
    return pickText(t,
                    QStringLiteral("Bạn không có quyền quản lý mã mời. Chủ quán cấp quyền Nhân sự (ghi) cho bạn ở màn này."),
                    QStringLiteral("You do not have permission to manage invite codes. The owner can grant you HR "
                                   "(write) on this screen."));
}

}  // namespace

RevokeFailure classifyRevokeFailure(const std::exception_ptr &error)
{
    const std::optional<HttpFailure> failure = httpFailureOf(error);
    if (!failure)
        return RevokeFailure::other;
    // Checked before the status because the code says more: a 403 or 404 that carries it still
    // counts as alreadyUsed.
    if (apiErrorCode(failure->json) == QStringLiteral("INVITE_ALREADY_USED"))
        return RevokeFailure::alreadyUsed;
    if (failure->status == 404)
        return RevokeFailure::notFound;
    if (failure->status == 403)
        return RevokeFailure::forbidden;
    return RevokeFailure::other;
}

QString revokeFailureMessage(RevokeFailure kind, const AppLocalizations &t)
{
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // without a text. `other` leaves the switch for the general message at the end.
    switch (kind) {
    case RevokeFailure::alreadyUsed:
        return pickText(t,
                        QStringLiteral("Mã này đã có người dùng để vào quán — không thu hồi được nữa. Nếu bạn không nhận "
                                       "ra người đó, hãy khoá tài khoản của họ ở danh sách bên dưới."),
                        QStringLiteral("Someone already used this code to join — it cannot be revoked now. If you do "
                                       "not recognise them, disable their account in the list below."));
    case RevokeFailure::notFound:
        // The text says that the list has just been reloaded, but nothing here does that; the
        // caller has to reload it.
        return pickText(t, QStringLiteral("Mã này không còn trong danh sách. Danh sách vừa được tải lại."),
                        QStringLiteral("That code is no longer in the list. The list has just been reloaded."));
    case RevokeFailure::forbidden:
        return noInviteRight(t);
    case RevokeFailure::other:
        break;
    }
    return pickText(t, QStringLiteral("Không thu hồi được mã lúc này. Thử lại sau ít phút."),
                    QStringLiteral("Could not revoke the code right now. Try again in a few minutes."));
}

QString inviteErrorMessage(const std::exception_ptr &error, const AppLocalizations &t, bool mayManageInvites)
{
    const std::optional<HttpFailure> failure = httpFailureOf(error);
    // 0 stands for a failure without an HTTP answer. It misses both the 403 test and the 400 to
    // 499 range, and with no error code either it ends at the "try again" text.
    const int status = failure ? failure->status : 0;
    const std::optional<QString> code = failure ? apiErrorCode(failure->json) : std::nullopt;
    // Decided before the error codes. A user who does hold the right gets the general wording, as
    // being told that the right is missing would contradict what the app knows.
    if (status == 403)
        return mayManageInvites ? friendlyError(error, t) : noInviteRight(t);
    // Comparing an empty optional with a text gives false, so these tests need no check for a
    // missing code.
    if (code == QStringLiteral("PERMISSION_UNKNOWN"))
        return pickText(
            t,
            QStringLiteral("Máy chủ không nhận một quyền trong danh sách của ứng dụng — bản app này đang cũ hơn máy "
                           "chủ. Hãy cập nhật ứng dụng, hoặc tắt “Tự chọn quyền” để sinh mã theo quyền mặc định của vai "
                           "trò."),
            QStringLiteral("The server rejected one of the permissions this app listed — this build is out of step "
                           "with the server. Update the app, or turn off “Choose permissions” to issue a code with "
                           "the role's defaults."));
    if (code == QStringLiteral("INVITE_POSITION_INVALID"))
        return pickText(t, QStringLiteral("Vị trí hoặc phòng ban này không thuộc quán của bạn. Hãy chọn lại từ danh sách."),
                        QStringLiteral("That position or department does not belong to your store. Pick one from the "
                                       "list."));
    if (code == QStringLiteral("INVITE_POSITION_DEPARTMENT_MISMATCH"))
        return pickText(t, QStringLiteral("Vị trí này không thuộc phòng ban đang chọn — sửa lại một trong hai ô."),
                        QStringLiteral("That position doesn't belong to the selected department — change one of the "
                                       "two."));
    if (code == QStringLiteral("INVITE_ROLE_INVALID"))
        return pickText(t, QStringLiteral("Mã mời chỉ cấp được vai trò Nhân viên hoặc Quản lý."),
                        QStringLiteral("An invite code can only grant the Staff or Manager role."));
    // Comes after the known codes, or a 4xx reply carrying one would get this broader text. A 422
    // without a known code stops here, while a 503 goes on to the last message, which invites a
    // retry.
    if (status >= 400 && status <= 499)
        return pickText(t,
                        QStringLiteral("Máy chủ từ chối yêu cầu sinh mã này, và thử lại sẽ không khác. Hãy kiểm tra lại "
                                       "các lựa chọn trong hộp thoại, hoặc báo cho bộ phận kỹ thuật."),
                        QStringLiteral("The server rejected this invite request, and retrying won't help. Review the "
                                       "choices in this dialog, or contact support."));
    return pickText(t, QStringLiteral("Không sinh được mã mời lúc này. Thử lại sau ít phút."),
                    QStringLiteral("Could not create an invite code right now. Try again in a few minutes."));
}

QString inviteListErrorMessage(const std::exception_ptr &error, const AppLocalizations &t)
{
    const std::optional<HttpFailure> failure = httpFailureOf(error);
    // Takes no flag for the user's rights, so a refused list gets the missing-right text in each
    // case.
    if (failure && failure->status == 403)
        return noInviteRight(t);
    if (failure && apiErrorCode(failure->json) == QStringLiteral("INVITE_STATUS_INVALID"))
        return pickText(t,
                        QStringLiteral("Bản ứng dụng này đang hỏi máy chủ một trạng thái mã mời mà máy chủ không nhận. "
                                       "Hãy cập nhật ứng dụng, hoặc báo cho bộ phận kỹ thuật."),
                        QStringLiteral("This app version asked the server for an invite status it doesn't recognise. "
                                       "Update the app, or contact support."));
    return pickText(t, QStringLiteral("Không tải được danh sách mã mời."), QStringLiteral("Could not load the invite codes."));
}

QString unreadableInviteMessage(const AppLocalizations &t)
{
    // Sends the user to revoke the unseen code first, because creating another one straight away
    // would leave both open.
    return pickText(t,
                    QStringLiteral("Mã mời đã được tạo, nhưng ứng dụng không đọc được câu trả lời nên không hiện được mã. "
                                   "Mã này nằm trong “Mã mời đang mở”: hãy thu hồi nó ở đó rồi sinh mã mới."),
                    QStringLiteral("The invite code was created, but the app could not read the answer, so it cannot "
                                   "show the code. It is listed under “Open invite codes”: revoke it there and create "
                                   "a new one."));
}

}  // namespace quoven
