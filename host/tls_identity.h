#pragma once

#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace host {

// A key and a certificate for 127.0.0.1, made afresh, which a root of their own vouches for. Only a client that trusts
// the root's certificate accepts the pair, so a test can show that the module checks certificates and still use TLS.
class TlsIdentity {
public:
    TlsIdentity();

    X509* certificate() const { return m_leaf.certificate.get(); }
    EVP_PKEY* key() const { return m_leaf.key.get(); }
    // The root's certificate as PEM text, for a trust store.
    std::string rootPem() const;

private:
    struct Pair {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_EC_gen("P-256"), EVP_PKEY_free};
        std::unique_ptr<X509, decltype(&X509_free)> certificate{X509_new(), X509_free};

        Pair(const char* commonName, const Pair* issuer);
    };

    Pair m_root;
    Pair m_leaf;
};

}  // namespace host
