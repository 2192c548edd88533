#pragma once

enum class SoldierState { None, Idle, ToLand, ToLine, Alert, Shoot, Die };
