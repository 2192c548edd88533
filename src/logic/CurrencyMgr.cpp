#include "logic/CurrencyMgr.h"

#include "core/LocalSave.h"
#include "core/NumberFormat.h"
#include "core/Send.h"
#include "logic/Util.h"

#include <cmath>

namespace {

// Text that is not a number is logged by the parser and reads as 0.
double ParseAmount(const std::string& text) {
    double value = 0.0;
    return Util::TryDoubleParse(text, value) ? value : 0.0;
}

} // namespace

void CurrencyMgr::Init() {
    m_gold = ParseAmount(LocalSave::GetString(GOLD, "100"));
    m_diamond = ParseAmount(LocalSave::GetString(DIAMOND_KEY, "0"));
}

double CurrencyMgr::RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double diff = value - down;
    if (diff < 0.5) return down;
    if (diff > 0.5) return down + 1.0;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

void CurrencyMgr::SetGold(double value) {
    const double old = m_gold;
    LastCash = old;
    m_gold = RoundHalfEven(value);
    LocalSave::SetString(GOLD, NumberFormat::Format(value, "0"));
    Send::SendMsg(SendType::GoldChange, Payload(value - old, m_gold));
}

void CurrencyMgr::SetDiamond(double value) {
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
        request.arrive = [this, perCount] { AddDiamond(perCount); };
        break;
    case CurrencyType::Cash:
        request.icon = "coin_47";
        request.arrive = [this, perCount] { AddCoin(perCount); };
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
