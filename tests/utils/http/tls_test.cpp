/*
 * Checks which server certificates the connector accepts and the result for each fault. An
 * Identity makes a key and a certificate, signed by itself or by another Identity, and sendTo()
 * serves one on a loopback port for a single request. Only the trusted root is written to the file
 * that SSL_CERT_FILE names, so the refused cases differ in issuer, date or name.
 */
#include <thread>

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "support/temp_dir.h"
#include "utils/http/http_test.h"

namespace TavikUtils {
namespace {

constexpr long kDay = 86400;

struct Identity {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_EC_gen("P-256"), EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> certificate{X509_new(), X509_free};

    // Self-signed without an issuer.
    Identity(const char* name, const Identity* issuer, long validFor = kDay) {
        X509* const x509 = certificate.get();
        const Identity& signer = issuer != nullptr ? *issuer : *this;
        // Starts two days back, so that a validFor of -kDay still gives a proper period, which
        // ended a day ago.
        X509_gmtime_adj(X509_getm_notBefore(x509), -2 * kDay);
        X509_gmtime_adj(X509_getm_notAfter(x509), validFor);
        X509_NAME_add_entry_by_txt(X509_get_subject_name(x509), "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
        // Needs the subject set above, because a self-signed certificate copies its own.
        X509_set_issuer_name(x509, X509_get_subject_name(signer.certificate.get()));
        X509_set_pubkey(x509, key.get());
        // Comes last, as the signature covers the fields set before.
        X509_sign(x509, signer.key.get(), EVP_sha256());
    }

    void save(const std::string& path) const {
        const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(path.c_str(), "w"), BIO_free);
        PEM_write_bio_X509(file.get(), certificate.get());
    }
};

class HttpTlsTest : public HttpTest {
protected:
    int sendTo(const Identity& identity) {
        httplib::SSLServer server(identity.certificate.get(), identity.key.get());
        server.Get("/", [](const httplib::Request&, httplib::Response& response) { response.body = "secure"; });
        const int port = server.bind_to_any_port("127.0.0.1");
        const std::jthread listener([&] { server.listen_after_bind(); });
        EXPECT_TRUE(support::eventually([&] { return server.is_running(); }));
        const int result = send(get("https://127.0.0.1:" + std::to_string(port)));
        // Ends listen_after_bind(); otherwise the listener's destructor would wait for its thread
        // forever.
        server.stop();
        return result;
    }
};

TEST_F(HttpTlsTest, ChecksTheCertificateAgainstTheTrustStore) {
    const support::TempDir folder;
    const Identity trusted("trusted root", nullptr);
    const Identity stranger("other root", nullptr);
    trusted.save(folder / "trusted.pem");
    setenv("SSL_CERT_FILE", (folder / "trusted.pem").c_str(), 1);

    EXPECT_EQ(sendTo(Identity("127.0.0.1", nullptr)), 97);
    // The upper half holds a signed code, so it is narrowed to 32 bits to get the sign back.
    EXPECT_EQ(static_cast<std::int32_t>(connector.getExtendedCode() >> 32), -9812);
    EXPECT_EQ(sendTo(Identity("127.0.0.1", &stranger)), 98);
    EXPECT_EQ(sendTo(Identity("127.0.0.1", &trusted, -kDay)), 99);
    EXPECT_EQ(sendTo(Identity("elsewhere.invalid", &trusted)), 70);
    EXPECT_EQ(body, "");

    EXPECT_EQ(sendTo(Identity("127.0.0.1", &trusted)), 0);
    EXPECT_EQ(body, "secure");
}

}  // namespace
}  // namespace TavikUtils
