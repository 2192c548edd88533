/*
 * Lists five attack modes as a scoped enum, numbered 0 to 4.
 */
#pragma once

enum class AtkMode { Gongji, DaoKan, MaoGongJi, SheJian, TouZhi };
