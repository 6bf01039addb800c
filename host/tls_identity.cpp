/*
 * Makes a self-signed root certificate and a leaf signed with the root's key, which works because
 * the class declares m_root before m_leaf and members are built in that order.
 */
#include "host/tls_identity.h"

#include <openssl/pem.h>

namespace host {
namespace {

constexpr long kValidForSeconds = 86400;

}  // namespace

TlsIdentity::Pair::Pair(const char* commonName, const Pair* issuer) {
    X509* const x509 = certificate.get();
    const Pair& signer = issuer != nullptr ? *issuer : *this;
    ASN1_INTEGER_set(X509_get_serialNumber(x509), issuer != nullptr ? 2 : 1);
    X509_gmtime_adj(X509_getm_notBefore(x509), -kValidForSeconds);
    X509_gmtime_adj(X509_getm_notAfter(x509), kValidForSeconds);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(x509), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // The root is its own signer, so the subject must be set before it is copied as the issuer.
    X509_set_issuer_name(x509, X509_get_subject_name(signer.certificate.get()));
    X509_set_pubkey(x509, key.get());
    // Signing comes last, because the signature covers the fields set above.
    X509_sign(x509, signer.key.get(), EVP_sha256());
}

TlsIdentity::TlsIdentity() : m_root("stand-in web service root", nullptr), m_leaf("127.0.0.1", &m_root) {}

std::string TlsIdentity::rootPem() const {
    const std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(memory.get(), m_root.certificate.get());
    char* data = nullptr;
    // The bytes belong to the BIO, so they are copied out by size before it is freed.
    const long size = BIO_get_mem_data(memory.get(), &data);
    return {data, static_cast<size_t>(size)};
}

}  // namespace host
