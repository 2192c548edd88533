#include "logic/CurrencyMgr.h"

#include "core/LocalSave.h"
#include "core/NumberFormat.h"
#include "core/Send.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/log/Log.h"
#include "logic/Util.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Text that is not a number is logged by the parser and reads as 0; a number that is not an amount
// (NaN, infinite, negative) reads as the default with an error.
double ReadAmount(const char* key, const char* defaultText, double defaultValue) {
    // Both defaults must name the same amount: the text serves a missing key, the number an amount
    // out of range.
    double value = 0.0;
    if (!Util::TryDoubleParse(LocalSave::GetString(key, defaultText), value)) return 0.0;
    return LocalSave::InRangeOr(key, value, 0.0, std::numeric_limits<double>::max(), defaultValue);
}

// Amounts are finite and never negative: a NaN or infinity is refused, a negative result is 0.
bool CheckAmount(const char* what, double& value) {
    // Tested first, as NaN < 0 is false and NaN would pass the check below.
    if (!std::isfinite(value)) {
        engine::Log::Error(std::string("CurrencyMgr: refused to set ") + what + " to " +
                           NumberFormat::DoubleText(value) + ", kept the amount");
        return false;
    }
    if (value < 0.0) {
        engine::Log::Error(std::string("CurrencyMgr: ") + what + " would be " +
                           NumberFormat::DoubleText(value) + ", set to 0");
        value = 0.0;
    }
    return true;
}

} // namespace

void CurrencyMgr::Init() {
    m_gold = ReadAmount(GOLD, "100", 100.0);
    m_diamond = ReadAmount(DIAMOND_KEY, "0", 0.0);
    m_owed = 0.0;
    if (const double owed = ReadAmount(SaveKeys::DiamondOwed, "0", 0.0); owed > 0.0) {
        // The balance is stored before the debt is cleared, so a stop between the two does not
        // lose the diamonds.
        SetDiamond(m_diamond + owed);
        LocalSave::SetString(SaveKeys::DiamondOwed, "0");
    }
}

void CurrencyMgr::OweDiamond(double amount) {
    // Instalments of price / count need not add up to the price exactly.
    m_owed = std::max(0.0, m_owed + amount);
    // Three thirds of 10 may leave a tiny rest; it is dropped so that it does not remain as a
    // debt.
    if (m_owed < 1e-6) m_owed = 0.0;
    LocalSave::SetString(SaveKeys::DiamondOwed, NumberFormat::DoubleText(m_owed));
}

double CurrencyMgr::RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double diff = value - down;
    if (diff < 0.5) return down;
    if (diff > 0.5) return down + 1.0;
    // Only an exact half gets here, and goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4.
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

void CurrencyMgr::SetGold(double value) {
    if (!CheckAmount("gold", value)) return;
    const double old = m_gold;
    LastCash = old;
    m_gold = RoundHalfEven(value);
    LocalSave::SetString(GOLD, NumberFormat::Format(value, "0"));
    Send::SendMsg(SendType::GoldChange, Payload(value - old, m_gold));
}

void CurrencyMgr::SetDiamond(double value) {
    if (!CheckAmount("diamonds", value)) return;
    // Taken before the change; the message carries no amounts, so receivers can compare the two
    // balances.
    LastDiamond = m_diamond;
    m_diamond = RoundHalfEven(value);
    LocalSave::SetString(DIAMOND_KEY, NumberFormat::Format(m_diamond, "0"));
    Send::SendMsg(SendType::DiamondChange);
}

void CurrencyMgr::AddFlyCash(const glm::vec3& start, double price, int count, CurrencyType _type,
                             float size) {
    if (count <= 0) return;
    const double perCount = price / count;
    FlyRequest request;
    request.start = start;
    request.type = _type;
    request.count = count;
    request.size = size;
    switch (_type) {
    case CurrencyType::Diamond:
        request.icon = "Diamond";
        OweDiamond(price);
        request.arrive = [this, perCount] {
            SoundMgr::Play(Sounds::Diamond);
            OweDiamond(-perCount);
            AddDiamond(perCount);
        };
        break;
    case CurrencyType::Cash:
        request.icon = "coin_47";
        // Captures stay within std::function's own storage: a kill's coins allocate nothing.
        request.arrive = [perCount, run = m_goldRun] {
            CurrencyMgr& currency = Instance();
            if (run != currency.m_goldRun) return;
            SoundMgr::Play(Sounds::Coin);
            currency.AddCoin(perCount);
        };
        break;
    default:
        return;
    }
    if (m_flyEffect) {
        m_flyEffect(request);
        return;
    }
    for (int i = 0; i < count; ++i) request.arrive();
}

void CurrencyMgr::FlyGoldBurst(const glm::vec3& start, int count, float size) {
    if (count <= 0 || !m_flyEffect) return;
    FlyRequest request;
    request.count = 1;
    request.size = size;
    // No scatter: a scattered icon draws its angle from the game's one generator, and coins that only
    // show must not change what the game draws next. They leave from fixed points around the start.
    request.radius = 0.0f;
    request.icon = "coin_47";
    request.arrive = [] {};
    for (int i = 0; i < count; ++i) {
        const float angle = 6.2831853f * (static_cast<float>(i) / static_cast<float>(count) + 0.25f);
        request.start = start + glm::vec3(std::cos(angle), std::sin(angle), 0.0f) * kBurstReach;
        m_flyEffect(request);
    }
}
