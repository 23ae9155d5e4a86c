// Writes and reads save files with the platform's BinaryFormatter, for the interop tests.
//   sample OUT      write the sample record (see SampleRecord) to OUT
//   dump IN         read IN and print every value, one "name=value" line each
//   rewrite IN OUT  read IN and write what was read to OUT
//   sample-null OUT write the sample record with a null third racer entry to OUT
// Values print exactly: floats as the hex of their bits, texts as the hex of their UTF-8 bytes
// ("null" when absent), so the comparison does not depend on number formatting or console encoding.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class SaveInterop
{
    public static int Main(string[] args)
    {
        try
        {
            if (args.Length == 2 && args[0] == "sample") { Write(SampleRecord(), args[1]); return 0; }
            if (args.Length == 2 && args[0] == "dump") { Console.Out.Write(Dump(Read(args[1]))); return 0; }
            if (args.Length == 3 && args[0] == "rewrite") { Write(Read(args[1]), args[2]); return 0; }
            if (args.Length == 2 && args[0] == "sample-null")
            {
                var r = SampleRecord();
                r.PlayersList[2] = null;
                Write(r, args[1]);
                return 0;
            }
            Console.Error.WriteLine("usage: SaveInterop sample OUT | dump IN | rewrite IN OUT | sample-null OUT");
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("SaveInterop failed: " + e);
            return 1;
        }
    }

    static PlayerDataSerializeable Read(string path)
    {
        using (var stream = File.OpenRead(path))
            return (PlayerDataSerializeable)new BinaryFormatter().Deserialize(stream);
    }

    static void Write(PlayerDataSerializeable record, string path)
    {
        using (var stream = File.Create(path))
            new BinaryFormatter().Serialize(stream, record);
    }

    // Every awkward case at once: capacity beyond count (null runs in the entry array), one string
    // instance shared by several members, equal strings as separate instances, absent and empty
    // texts, non-ASCII text, a text over 127 bytes, negative and extreme numbers.
    public static PlayerDataSerializeable SampleRecord()
    {
        string shared = "Bolt \u00e9clair";
        var r = new PlayerDataSerializeable();
        r.TotalCoin = -5;
        r.totalLightBombCount = int.MaxValue;
        r.totalTornadoCount = int.MinValue;
        r.totalGorillaAttack = 3;
        r.NitrosCount = 7;
        r.StarsList = new List<int>();
        for (int i = 0; i < 50; i++) r.StarsList.Add(i % 4 - 1);
        r.StarsListMultiplayer = new List<int>(100) { 3, -3, 0 };
        r.Rank = 2;
        r.xpoints = -100;
        r.PlayersList = new List<SCPlayerDataContainer>(16);
        for (int i = 0; i < 5; i++)
        {
            r.PlayersList.Add(new SCPlayerDataContainer {
                ID = i + 1, Speed = 10.5f * (i + 1), Aispeed = -0.125f * i, UnlockPrice = 1000 * i,
                UpgradePrice = -i, UpgradeLevel = i * 2, Health = 0.1f * i, ZoomValue = -7 * i,
                Accelration = 1.0f / (i + 3), Range = 100000.0f * i, ZoomIndex = i, Accuracy = 0.333f,
                isLocked = i % 2 == 0, isFullyUpgraded = i == 4,
            });
        }
        r.PlayersList[0].Name = shared;
        r.PlayersList[1].Name = shared;
        r.PlayersList[2].Name = null;
        r.PlayersList[3].Name = "";
        r.PlayersList[4].Name = new StringBuilder().Insert(0, "\u65e5\u672c-\U0001F697-long ", 12).ToString();
        r.CurrentSelectedCharacter = 6;
        r.CurrentSelectedCharacterToBuy = 0;
        r.CurrentMode = 2;
        r.CurrentEnvironment = -1;
        r.SelectedControl = 1;
        r.isSoundOn = false;
        r.isHighQuality = true;
        r.BestTime = new List<float> { 1.5f, -0.25f, float.MaxValue, float.Epsilon };
        r.LastWinCount = 9;
        r.playerName = shared;
        r.isPlayerNameSet = true;
        r.multiplayerLevel = 4;
        r.multiplayerLevelOnline = 5;
        r.isNotFirstTime = true;
        r.isRateUSDone = true;
        r.currentSelectLevel = 12;
        r.UnlimitedLevel = 143;
        r.currentSelectLevelMultiPlayer = 2;
        r.isNotFirstTimeGameStarted = true;
        r.LastUnlockedLevel = 13;
        r.LastUnlockedLevelMultiPlayer = 3;
        r.SensivityValue = -1.75f;
        r.userId = null;
        r.isLogedIn = true;
        r.isLogedInWithFB = false;
        r.countryCode = "";
        r.playerAwatarId = 2;
        r.autoSelectCountry = false;
        r.isRemoveAds = true;
        return r;
    }

    static string Bits(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }
    static string Text(string s) { return s == null ? "null" : "s" + BitConverter.ToString(Encoding.UTF8.GetBytes(s)).Replace("-", "").ToLowerInvariant(); }
    static string Ints(List<int> l) { return l == null ? "null" : "[" + string.Join(",", l) + "]"; }
    static string Floats(List<float> l) { return l == null ? "null" : "[" + string.Join(",", l.ConvertAll(Bits)) + "]"; }
    static string Flag(bool b) { return b ? "true" : "false"; }

    public static string Dump(PlayerDataSerializeable r)
    {
        var o = new StringBuilder();
        Action<string, string> line = (name, value) => o.Append(name).Append('=').Append(value).Append('\n');
        line("TotalCoin", r.TotalCoin.ToString());
        line("totalLightBombCount", r.totalLightBombCount.ToString());
        line("totalTornadoCount", r.totalTornadoCount.ToString());
        line("totalGorillaAttack", r.totalGorillaAttack.ToString());
        line("NitrosCount", r.NitrosCount.ToString());
        line("StarsList", Ints(r.StarsList));
        line("StarsListMultiplayer", Ints(r.StarsListMultiplayer));
        line("Rank", r.Rank.ToString());
        line("xpoints", r.xpoints.ToString());
        line("PlayersList", r.PlayersList == null ? "null" : "count:" + r.PlayersList.Count);
        if (r.PlayersList != null)
        {
            for (int i = 0; i < r.PlayersList.Count; i++)
            {
                var e = r.PlayersList[i];
                string p = "PlayersList[" + i + "].";
                if (e == null) { line("PlayersList[" + i + "]", "null"); continue; }
                line(p + "ID", e.ID.ToString());
                line(p + "Name", Text(e.Name));
                line(p + "Speed", Bits(e.Speed));
                line(p + "Aispeed", Bits(e.Aispeed));
                line(p + "UnlockPrice", e.UnlockPrice.ToString());
                line(p + "UpgradePrice", e.UpgradePrice.ToString());
                line(p + "UpgradeLevel", e.UpgradeLevel.ToString());
                line(p + "Health", Bits(e.Health));
                line(p + "ZoomValue", e.ZoomValue.ToString());
                line(p + "Accelration", Bits(e.Accelration));
                line(p + "Range", Bits(e.Range));
                line(p + "ZoomIndex", e.ZoomIndex.ToString());
                line(p + "Accuracy", Bits(e.Accuracy));
                line(p + "isLocked", Flag(e.isLocked));
                line(p + "isFullyUpgraded", Flag(e.isFullyUpgraded));
            }
        }
        line("CurrentSelectedCharacter", r.CurrentSelectedCharacter.ToString());
        line("CurrentSelectedCharacterToBuy", r.CurrentSelectedCharacterToBuy.ToString());
        line("CurrentMode", r.CurrentMode.ToString());
        line("CurrentEnvironment", r.CurrentEnvironment.ToString());
        line("SelectedControl", r.SelectedControl.ToString());
        line("isSoundOn", Flag(r.isSoundOn));
        line("isHighQuality", Flag(r.isHighQuality));
        line("BestTime", Floats(r.BestTime));
        line("LastWinCount", r.LastWinCount.ToString());
        line("playerName", Text(r.playerName));
        line("isPlayerNameSet", Flag(r.isPlayerNameSet));
        line("multiplayerLevel", r.multiplayerLevel.ToString());
        line("multiplayerLevelOnline", r.multiplayerLevelOnline.ToString());
        line("isNotFirstTime", Flag(r.isNotFirstTime));
        line("isRateUSDone", Flag(r.isRateUSDone));
        line("currentSelectLevel", r.currentSelectLevel.ToString());
        line("UnlimitedLevel", r.UnlimitedLevel.ToString());
        line("currentSelectLevelMultiPlayer", r.currentSelectLevelMultiPlayer.ToString());
        line("isNotFirstTimeGameStarted", Flag(r.isNotFirstTimeGameStarted));
        line("LastUnlockedLevel", r.LastUnlockedLevel.ToString());
        line("LastUnlockedLevelMultiPlayer", r.LastUnlockedLevelMultiPlayer.ToString());
        line("SensivityValue", Bits(r.SensivityValue));
        line("userId", Text(r.userId));
        line("isLogedIn", Flag(r.isLogedIn));
        line("isLogedInWithFB", Flag(r.isLogedInWithFB));
        line("countryCode", Text(r.countryCode));
        line("playerAwatarId", r.playerAwatarId.ToString());
        line("autoSelectCountry", Flag(r.autoSelectCountry));
        line("isRemoveAds", Flag(r.isRemoveAds));
        return o.ToString();
    }
}
