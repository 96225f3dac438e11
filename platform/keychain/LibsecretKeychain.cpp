#include "platform/keychain/LibsecretKeychain.h"

#include <QLoggingCategory>

#include <libsecret/secret.h>

#include <memory>

namespace orvo::platform {
namespace {

Q_LOGGING_CATEGORY(keychainLog, "com.mavelin.orvo.agenda.keychain")

// The application's own schema, so that items of other programs that happen to use the same
// attribute names are never read, replaced or deleted.
const SecretSchema& itemSchema() {
    static const SecretSchema schema = {
        "com.mavelin.orvo.agenda.GenericPassword",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return schema;
}

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GListOfObjectsFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using ObjectList = std::unique_ptr<GList, GListOfObjectsFree>;

struct SecretValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

struct GHashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

// The attributes that name one item. The texts live as long as the table.
class ItemAttributes {
public:
    ItemAttributes(const QString& service, const QString& key)
        : service_(service.toUtf8()), key_(key.toUtf8()),
          table_(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(table_.get(), const_cast<char*>("service"), service_.data());
        g_hash_table_insert(table_.get(), const_cast<char*>("account"), key_.data());
    }
    GHashTable* table() const { return table_.get(); }

private:
    QByteArray service_;
    QByteArray key_;
    std::unique_ptr<GHashTable, GHashTableUnref> table_;
};

// Owns a GError filled in by a call; empty when the call succeeded.
class CallError {
public:
    CallError() = default;
    CallError(const CallError&) = delete;
    CallError& operator=(const CallError&) = delete;
    ~CallError() {
        if (error_ != nullptr)
            g_error_free(error_);
    }

    GError** out() { return &error_; }
    explicit operator bool() const { return error_ != nullptr; }
    QString message() const {
        return error_ != nullptr ? QString::fromUtf8(error_->message) : QString();
    }

    KeychainError::Reason reason() const {
        if (error_ == nullptr)
            return KeychainError::Reason::unavailable;
        if (error_->domain == SECRET_ERROR && error_->code == SECRET_ERROR_IS_LOCKED)
            return KeychainError::Reason::locked;
        // No bus, no service on it, or a service that went away mid-call.
        if (error_->domain == G_DBUS_ERROR || error_->domain == G_IO_ERROR ||
            (error_->domain == SECRET_ERROR && error_->code == SECRET_ERROR_NO_SUCH_OBJECT))
            return KeychainError::Reason::unavailable;
        return KeychainError::Reason::refused;
    }

    [[noreturn]] void raise(KeychainError::Operation operation) const {
        throw KeychainError(operation, reason(), message());
    }

private:
    GError* error_ = nullptr;
};

GObjectPtr<SecretService> connectToService(KeychainError::Operation operation) {
    CallError error;
    SecretService* service =
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out());
    if (service == nullptr)
        error.raise(operation);
    return GObjectPtr<SecretService>(service);
}

// Every item of ours under the key, locked ones included; secrets are loaded for the
// unlocked ones only, since loading a locked one would ask the keyring to unlock.
ObjectList findItems(SecretService* service, const QString& serviceName, const QString& key,
                     SecretSearchFlags flags, KeychainError::Operation operation) {
    const ItemAttributes attributes(serviceName, key);
    CallError error;
    GList* items = secret_service_search_sync(
        service, &itemSchema(), attributes.table(),
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | flags), nullptr, error.out());
    if (error)
        error.raise(operation);
    return ObjectList(items);
}

SecretItem* itemAt(const GList* node) {
    return static_cast<SecretItem*>(node->data);
}

void logFailure(const char* what, const QString& key, const KeychainError& error) {
    qCCritical(keychainLog).noquote()
        << what << key << KeychainError::rawValue(error.reason()) << error.detail();
}

} // namespace

LibsecretKeychain::LibsecretKeychain(QString service) : service_(std::move(service)) {}

std::optional<QByteArray> LibsecretKeychain::data(const QString& key) {
    constexpr auto operation = KeychainError::Operation::read;
    const auto service = connectToService(operation);
    const ObjectList items =
        findItems(service.get(), service_, key, SECRET_SEARCH_LOAD_SECRETS, operation);

    // Two copies can exist when another keyring also holds one; the newest one wins.
    bool sawLocked = false;
    bool sawUnreadable = false;
    std::optional<QByteArray> newest;
    guint64 newestModified = 0;
    for (const GList* node = items.get(); node != nullptr; node = node->next) {
        SecretItem* item = itemAt(node);
        if (secret_item_get_locked(item)) {
            sawLocked = true;
            continue;
        }
        const SecretValuePtr value(secret_item_get_secret(item));
        if (!value) {
            sawUnreadable = true;
            continue;
        }
        const guint64 modified = secret_item_get_modified(item);
        if (!newest || modified >= newestModified) {
            gsize length = 0;
            const gchar* bytes = secret_value_get(value.get(), &length);
            newest = QByteArray(bytes, static_cast<qsizetype>(length));
            newestModified = modified;
        }
    }
    if (newest)
        return newest;
    if (sawLocked)
        throw KeychainError(operation, KeychainError::Reason::locked);
    if (sawUnreadable)
        throw KeychainError(operation, KeychainError::Reason::refused,
                            QStringLiteral("the secret could not be loaded"));
    return std::nullopt;
}

void LibsecretKeychain::set(const std::optional<QByteArray>& bytes, const QString& key) {
    try {
        if (bytes)
            store(*bytes, key);
        else
            remove(key);
    } catch (const KeychainError& error) {
        logFailure(bytes ? "Chaveiro: falha ao gravar" : "Chaveiro: falha ao apagar", key, error);
        throw;
    }
}

void LibsecretKeychain::store(const QByteArray& bytes, const QString& key) {
    constexpr auto operation = KeychainError::Operation::store;
    const auto service = connectToService(operation);

    CallError aliasError;
    const GObjectPtr<SecretCollection> collection(
        secret_collection_for_alias_sync(service.get(), SECRET_COLLECTION_DEFAULT,
                                         SECRET_COLLECTION_NONE, nullptr, aliasError.out()));
    if (aliasError)
        aliasError.raise(operation);
    // Creating a default keyring would prompt for its password: that is the desktop's job.
    if (!collection)
        throw KeychainError(operation, KeychainError::Reason::unavailable,
                            QStringLiteral("no default keyring"));
    if (secret_collection_get_locked(collection.get()))
        throw KeychainError(operation, KeychainError::Reason::locked);

    const SecretValuePtr value(
        secret_value_new(bytes.constData(), bytes.size(), "application/octet-stream"));
    const ItemAttributes attributes(service_, key);
    const QByteArray label = (QStringLiteral("Orvo Calendar: ") + key).toUtf8();
    CallError error;
    // Replacing keeps one item per key in the default keyring, and a refused write leaves
    // the previous item as it was.
    const GObjectPtr<SecretItem> item(secret_item_create_sync(
        collection.get(), &itemSchema(), attributes.table(), label.constData(), value.get(),
        SECRET_ITEM_CREATE_REPLACE, nullptr, error.out()));
    if (!item)
        error.raise(operation);
}

void LibsecretKeychain::remove(const QString& key) {
    constexpr auto operation = KeychainError::Operation::remove;
    const auto service = connectToService(operation);
    const ObjectList items = findItems(service.get(), service_, key, SECRET_SEARCH_NONE, operation);

    // A locked copy would survive and come back at the next start: refuse the whole removal.
    for (const GList* node = items.get(); node != nullptr; node = node->next) {
        if (secret_item_get_locked(itemAt(node)))
            throw KeychainError(operation, KeychainError::Reason::locked);
    }
    for (const GList* node = items.get(); node != nullptr; node = node->next) {
        CallError error;
        if (!secret_item_delete_sync(itemAt(node), nullptr, error.out()))
            error.raise(operation);
    }
}

} // namespace orvo::platform
