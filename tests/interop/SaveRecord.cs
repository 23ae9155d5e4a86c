// The save record classes as the platform's own serializer sees them: same names, same members,
// same order. Shared by the interop program and the Mono side of the save benchmark.
using System;
using System.Collections.Generic;

[Serializable]
public class SCPlayerDataContainer
{
    public int ID;
    public string Name;
    public float Speed;
    public float Aispeed;
    public int UnlockPrice;
    public int UpgradePrice;
    public int UpgradeLevel;
    public float Health;
    public int ZoomValue;
    public float Accelration;
    public float Range;
    public int ZoomIndex;
    public float Accuracy;
    public bool isLocked;
    public bool isFullyUpgraded;
}

[Serializable]
public class PlayerDataSerializeable
{
    public int TotalCoin = 10000;
    public int totalLightBombCount = 100000;
    public int totalTornadoCount;
    public int totalGorillaAttack;
    public int NitrosCount = 4;
    public List<int> StarsList;
    public List<int> StarsListMultiplayer;
    public int Rank = 1;
    public int xpoints;
    public List<SCPlayerDataContainer> PlayersList;
    public int CurrentSelectedCharacter = 1;
    public int CurrentSelectedCharacterToBuy = 1;
    public int CurrentMode = 1;
    public int CurrentEnvironment = 1;
    public int SelectedControl;
    public bool isSoundOn = true;
    public bool isHighQuality;
    public List<float> BestTime;
    public int LastWinCount;
    public string playerName = "Player";
    public bool isPlayerNameSet;
    public int multiplayerLevel;
    public int multiplayerLevelOnline;
    public bool isNotFirstTime;
    public bool isRateUSDone;
    public int currentSelectLevel = 1;
    public int UnlimitedLevel = 1;
    public int currentSelectLevelMultiPlayer = 1;
    public bool isNotFirstTimeGameStarted;
    public int LastUnlockedLevel = 1;
    public int LastUnlockedLevelMultiPlayer = 1;
    public float SensivityValue = 1.0f;
    public string userId;
    public bool isLogedIn;
    public bool isLogedInWithFB;
    public string countryCode = "";
    public int playerAwatarId;
    public bool autoSelectCountry = true;
    public bool isRemoveAds;
}
