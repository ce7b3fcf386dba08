// Cost of one save-file write and read as the game does them: encipher the save record's
// JSON text, then decipher it again. Each call derives its key afresh (101 SHA-1 rounds).
#include <string>

#include <benchmark/benchmark.h>

#include "game/persistence/data_encoder.hpp"

namespace {

// A save record of about 300 bytes: the first-launch flag and a long list of best times.
std::string saveText() {
    std::string text = R"({"isFirstLaunch":true,"playerStats":[)";
    for (int i = 0; text.size() < 290; ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(30 + i);
        text += ".125";
    }
    return text + "]}";
}

void BM_SaveTextRoundTrip(benchmark::State& state) {
    const std::string text = saveText();
    const std::string password = "bench-password";
    for (auto _ : state) {
        std::string enciphered = Games::Data::DataEncoder::EncryptThis(text, password);
        std::string plain = Games::Data::DataEncoder::Decrypt(enciphered, password);
        benchmark::DoNotOptimize(plain);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveTextRoundTrip);

} // namespace
