/*
 * Builds a self-signed certificate and its EC key in memory with OpenSSL, carries both over to Qt
 * as PEM text and derives the two ends of a TLS test connection from them. make() runs behind
 * shared(), so a server and a client in one process work with the same certificate: one presents
 * it, the other trusts it. A step that fails its require() throws, so no half-made certificate is
 * returned.
 */
#include "tests/fakes/GraphTestCertificate.h"

#include <QSslSocket>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace orvo::test {
namespace {

// The free function is a template argument, so the deleter holds no state. The aliases below
// release their objects on every way out, including a throw from require().
template <auto Free> struct OpenSslDeleter {
    template <typename T> void operator()(T* pointer) const { Free(pointer); }
};
using Key = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, OpenSslDeleter<X509_free>>;
using Bio = std::unique_ptr<BIO, OpenSslDeleter<BIO_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, OpenSslDeleter<X509_EXTENSION_free>>;

void require(bool condition, const char* what) {
    if (!condition)
        throw std::runtime_error(what);
}

QByteArray contentsOf(BIO* bio) {
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer. QByteArray copies the bytes, so the result
    // outlives the BIO.
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate because it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    require(extension != nullptr, "certificate extension");
    // OpenSSL adds a copy, so extension still frees its own object; -1 appends at the end.
    require(X509_add_ext(certificate, extension.get(), -1) == 1, "add extension");
}

GraphTestCertificate make() {
    Key key(EVP_EC_gen("P-256"));
    require(key != nullptr, "EC key");

    Certificate certificate(X509_new());
    require(certificate != nullptr, "certificate");
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Valid from an hour ago, so a slightly differing clock does not find it not yet valid, until
    // 86400 seconds from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    // The name belongs to the certificate and must not be freed here.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    addExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // As its own issuer the certificate must be a CA to serve as the client's trust root.
    addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    // Signing comes last because the signature covers all fields set above. The call returns the
    // signature's size, hence the test for more than zero.
    require(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signature");

    Bio certificateText(BIO_new(BIO_s_mem()));
    Bio keyText(BIO_new(BIO_s_mem()));
    require(PEM_write_bio_X509(certificateText.get(), certificate.get()) == 1, "certificate PEM");
    require(PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                     nullptr) == 1,
            "key PEM");
    return {QSslCertificate(contentsOf(certificateText.get()), QSsl::Pem),
            QSslKey(contentsOf(keyText.get()), QSsl::Ec, QSsl::Pem)};
}

} // namespace

const GraphTestCertificate& GraphTestCertificate::shared() {
    static const GraphTestCertificate certificate = make();
    return certificate;
}

QSslConfiguration GraphTestCertificate::serverConfiguration() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(privateKey);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

QSslConfiguration GraphTestCertificate::clientConfiguration() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // This replaces the default CA list rather than adding to it.
    configuration.setCaCertificates({certificate});
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

} // namespace orvo::test
