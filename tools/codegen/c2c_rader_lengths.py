"""The Rader lengths: per prime the generator, the kernel constants as
stored (|Re|, |Im| of K_t/(M/2) per multiplier, signed as the formula
gives them), 1/M, sqrt(p)/M and the length's folded constants
({name: (stored, formula)}), and the operation counts (c2c_lengths.py
says how they are stated).  c2c_rader.py checks every constant against
its formula."""
import math

S3 = 0.8660254037844386  # sqrt(3)/2 as stored

RADER = {
    13: dict(g=2, inv=0.08333333333333333, mid=0.3004626062886658,
             kernel={1: {1: (0.31378278210316923, -0.512495343165873),
                         2: (0.5165207806234898, -0.3071113711590827),
                         3: (0.174138601152136, -0.5751407294740031),
                         4: (0.15180597207438776, -0.581434482941682),
                         5: (-0.023198211211536608, 0.600477271932665)}},
             # the stored sqrt(3)/2 squared (one unit below 3/4) and sqrt(3)/4
             folded={"h3sq": (0.7499999999999999, 0.8660254037844386 ** 2),
                     "h3half": (0.4330127018922193, math.sqrt(3) / 4)}),
    17: dict(g=3, inv=0.0625, mid=0.2576941016011038,
             kernel={1: {1: (0.425612278682049, 0.29065303754661476),
                         2: (0.38099117604477367, 0.3470889277635061),
                         3: (0.5094301241979151, -0.07814056923069299),
                         4: (0.3171761928327251, -0.40623178445333147),
                         5: (-0.5020314050995693, 0.11657387483373866),
                         6: (0.039110758925753164, -0.5139020806887744),
                         7: (-0.071769331593242, -0.5103666946839882)}}),
    19: dict(g=2, inv=0.05555555555555555, mid=0.24216105241892627,
             kernel={1: {1: (0.47488792844636335, 0.09512810652215008),
                         2: (0.32553565392043055, -0.35860066823859305),
                         3: (-0.04733572347201225, -0.4820033511480486),
                         4: (0.36625249372335195, -0.3169022121664567),
                         5: (-0.3712153751939134, 0.311074020860325),
                         6: (-0.14809047148830945, -0.4611259193419277),
                         7: (0.02620158700531977, -0.48361283902825686),
                         8: (0.45767512110071745, 0.1584341653811184)}},
             # (sqrt(3)/2) V_t of t = 3, 6 formed directly: the magnitudes
             # times sqrt(3)/2, (re, im)
             s3v={3, 6}, s3k={1: {3: (0.040993939033277936, 0.41742714680344134),
                                  6: (0.1282501103672911, 0.3993467604935634)}},
             # sqrt(3)/2 times the cosines and sines of the halves' rotations
             folded={"s3c1_9": (0.6634139481689384, S3 * math.cos(2 * math.pi / 9)),
                     "s3s1_9": (0.5566703992264193, S3 * math.sin(2 * math.pi / 9)),
                     "s3c2_9": (0.15038373318043527, S3 * math.cos(4 * math.pi / 9)),
                     "s3s2_9": (0.8528685319524432, S3 * math.sin(4 * math.pi / 9)),
                     "s3c1_18": (0.8137976813493737, S3 * math.cos(math.pi / 9)),
                     "s3s1_18": (0.2961981327260238, S3 * math.sin(math.pi / 9))}),
    23: dict(g=5, inv=0.045454545454545456, mid=0.21799234196875997,
             kernel={1: {1: (0.4304011613922186, -0.06955203016683636),
                         2: (0.04453017869194627, -0.43370463199482057),
                         3: (-0.3365292465824254, -0.2771835327409695),
                         4: (0.3725646557234261, -0.22644695169903326),
                         5: (-0.005975249750695986, -0.43594373606982373),
                         6: (0.1664104262200477, -0.40297669246913187),
                         7: (0.3989562961623706, -0.17583093692664625),
                         8: (-0.0051342274353610015, 0.43595445213547396),
                         9: (-0.43504853203320304, 0.028555549440596382),
                         10: (0.4300007996022861, 0.07198581089002057)},
                     2: {1: (0.39967916400094217, 0.17418154463549557),
                         2: (0.4130101145562367, -0.13966134004205835),
                         3: (0.32225530934492586, -0.2936565344532715),
                         4: (-0.07284077652875157, 0.42985679697172136),
                         5: (0.12855275355334125, 0.4166015292602187),
                         6: (-0.27320128861116055, 0.3397700700904961),
                         7: (-0.3941449686576059, -0.18636627460459215),
                         8: (0.4322477411542684, -0.05696081894716527),
                         9: (-0.15475065017493034, 0.4075964682115579),
                         10: (0.40065815943044086, -0.17191766607859343)}}),
    29: dict(g=2, inv=0.03571428571428571, mid=0.192327314540518,
             kernel={1: {1: (0.26708213584302615, -0.2768145884649086),
                         2: (0.21129297752958615, -0.3214256699769812),
                         3: (-0.24918970083675968, -0.2930250444422039),
                         4: (0.32905927019721765, -0.19919633623825486),
                         5: (0.27532091814028575, -0.2686216218174917),
                         6: (0.13741940099767347, -0.3592702212860259),
                         7: (-0.3777140697119294, 0.07274108340629193),
                         8: (-0.32051157130472296, -0.21267702351981232),
                         9: (0.3830387979264483, -0.03522020665088202),
                         10: (0.37569917287106025, 0.08251857474211784),
                         11: (0.2878778045356918, 0.25511870438911255),
                         12: (0.08704827659303983, -0.37467556794599116),
                         13: (-0.3714454456857386, 0.09993730310946128)}}),
    31: dict(g=3, inv=0.03333333333333333, mid=0.1855921454276674,
             kernel={1: {1: (-0.03988273291964545, 0.3690354256607866),
                         2: (0.37118337509439325, 0.0008245188371258649),
                         3: (0.20210094150400287, -0.3113406289275034),
                         4: (0.05773296769459161, -0.36666699090448956),
                         5: (0.2580069240952765, -0.2668524028309882),
                         6: (0.30349444463155195, 0.2137028307149057),
                         7: (-0.3698524193746273, -0.031416009621091444),
                         8: (-0.22434412781271768, -0.2957152178933792),
                         9: (-0.35029620511956006, -0.12276133942171258),
                         10: (0.3417205692768942, -0.14493043265944247),
                         11: (-0.050801005468589455, -0.36769149517109867),
                         12: (0.3484386235098738, -0.12793867055867902),
                         13: (0.3664308719441357, 0.05921312239730474),
                         14: (-0.18536257780875884, -0.3215874570406464)}},
             # the sine-half products take the direction's sign in their
             # constants; the V_t of t = 5, 10 enter only as the sine parts of
             # 3-point blocks
             signed_constants=True, s3v={5, 10},
             s3k={1: {5: (0.2234405506187928, 0.23110095991255422), 10: (0.29593869398947054, 0.12551343646454705)}}),
    # the pairs t = 1, 2, 6, 12 and sqrt(37)/36 as stated, the others the
    # doubles nearest their formulas
    37: dict(g=2, inv=0.027777777777777776, mid=0.16896562584161723,
             kernel={1: {1: (0.17316048030017375, 0.29019472587628226),
                         2: (0.1921118831792055, -0.27801178968802165),
                         3: (0.10832934393017396, -0.3200973041246296),
                         4: (0.3103516055691282, -0.13371391769319224),
                         5: (-0.2349547827807796, -0.24288635390370164),
                         6: (-0.07684148255397616, -0.32907889239983845),
                         7: (-0.22329890434335598, -0.25364370716273305),
                         8: (0.24397448521981976, -0.2338246809597342),
                         9: (0.2578482977363278, 0.21843027770589768),
                         10: (-0.22496483527968195, -0.25216731301218065),
                         11: (0.2870996561549517, -0.1782451073659696),
                         12: (0.12424540759822984, 0.31426200781346003),
                         13: (0.07205928987611672, 0.3301590368394409),
                         14: (0.17138312220807392, -0.2912479292396942),
                         15: (-0.2979328013860101, 0.15947907926271018),
                         16: (0.10416787634306994, -0.32147563578344845),
                         17: (0.026690240834250763, -0.3368755881752301)}},
             s3v={6, 12}, s3k={1: {6: (0.0665466759562021, 0.28499068066750594),
                                   12: (0.10759967928361916, 0.2721588822107601)}},
             # sqrt(3)/2 times the cosines and sines of the cosine half's turns
             folded={"s3c2_9": (0.15038373318043527, S3 * math.cos(4 * math.pi / 9)),
                     "s3s2_9": (0.8528685319524432, S3 * math.sin(4 * math.pi / 9)),
                     "s3c4_9": (0.8137976813493737, -S3 * math.cos(8 * math.pi / 9)),
                     "s3s4_9": (0.2961981327260238, S3 * math.sin(8 * math.pi / 9))}),
    # the pairs t = 1, 2 as stated, the others the doubles nearest their
    # formulas
    41: dict(g=6, inv=0.025, mid=0.16007810593582122,
             kernel={1: {1: (0.18385903442695942, 0.2620989421184034),
                         2: (0.2998532555754735, -0.1121963685722039),
                         3: (0.30823256046522535, 0.08656031809698493),
                         4: (0.3174404534558256, -0.04161199958857812),
                         5: (0.2933028207344136, 0.12834895928380738),
                         6: (0.31967734584865853, 0.017504129545828598),
                         7: (-0.31908428543576123, 0.026176684051836208),
                         8: (0.08921572340206974, -0.3074744781243565),
                         9: (-0.05419385685994486, 0.3155360928303509),
                         10: (-0.10597392847320843, 0.30210846807720454),
                         11: (-0.0731522471449556, -0.3116869402744416),
                         12: (-0.2710001778953512, 0.17046672279564715),
                         13: (0.27149319974882274, 0.16968041280638677),
                         14: (0.09523405704741086, -0.30566398933844086),
                         15: (0.024028443109264917, -0.3192532441835867),
                         16: (0.3186016615741431, -0.03151160488130023),
                         17: (-0.21192383863816136, -0.2399755958777195),
                         18: (-0.20984607269049432, 0.24179459418352547),
                         19: (-0.26991254618698857, 0.17218367347358104)}}),
    # the pairs t = 1, 2, 3, 7 and sqrt(43)/42 as stated; the others the
    # doubles nearest their formulas
    43: dict(g=3, inv=0.023809523809523808, mid=0.15612948867385718,
             kernel={1: {1: (-0.08222826754004829, 0.30123774821825133),
                         2: (0.021530594632067687, -0.3115158140914035),
                         3: (0.23875651933592443, 0.20124858610393936),
                         4: (0.23076057628931884, -0.2103692595529628),
                         5: (-0.16498076041582113, -0.26511698856704335),
                         6: (0.24532144471548137, 0.19319176405051375),
                         7: (0.026892691663313838, -0.3110987818512671),
                         8: (0.04915127741599876, -0.3083663744032671),
                         9: (-0.10490468278634746, -0.29410997341765915),
                         10: (0.03700283253527918, -0.3100587997761174),
                         11: (-0.15718049159887415, -0.2698146808366376),
                         12: (0.30868217300913287, -0.04712732753509521),
                         13: (0.30825588409410104, 0.049839531053216354),
                         14: (0.2301120958697675, -0.21107840313178253),
                         15: (-0.26976291906470395, 0.15726931179327497),
                         16: (-0.3042741226030731, 0.07016357494006686),
                         17: (0.3044528520057486, -0.06938393070305333),
                         18: (0.18645814945888683, 0.25047759866823976),
                         19: (-0.10982914663214519, 0.29230673527015266),
                         20: (0.008407870561774193, 0.31214576185951465)}},
             s3v={7}, s3k={1: {7: (0.023289754156571772, 0.26941944816959057)}}),
    61: dict(g=2, inv=0.016666666666666666, mid=0.1301708279317776,
             kernel={1: {1: (0.15497780918795065, -0.209188088659658),
                         2: (0.20457446421174472, -0.16101883855703128),
                         3: (-0.10340917490170633, -0.23892325195327077),
                         4: (-0.03585472323352456, -0.2578608473569129),
                         5: (0.10536602976604445, -0.23806675019649173),
                         6: (0.16028150430622806, -0.20515266792101533),
                         7: (-0.09920884237904219, 0.24069770121791378),
                         8: (0.2506161161327427, -0.07049354660050397),
                         9: (-0.09068761161102987, -0.24403592948183833),
                         10: (0.12042596856560213, -0.23081456598926853),
                         11: (-0.09855050326766757, -0.24096799804842803),
                         12: (-0.19643012582250527, -0.17085954303793677),
                         13: (0.04781057940667188, 0.2559139040274602),
                         14: (-0.2579582990715622, -0.03514674548068726),
                         15: (0.23576264945389142, 0.11042531820311541),
                         16: (0.2503173720628795, -0.07154712447968599),
                         17: (-0.15440539602027128, -0.2096109526184187),
                         18: (0.12208153447883043, 0.2299432032417395),
                         19: (0.221940878201089, 0.13608829619444568),
                         20: (-0.005558934851007713, -0.26028230062972013),
                         21: (-0.04709103298244699, -0.256047285458026),
                         22: (-0.026123760151677722, -0.25902765669579647),
                         23: (0.24362915936079063, 0.09177478132326025),
                         24: (0.25149158340331434, 0.06730350106102641),
                         25: (-0.11543425495473289, 0.2333510457675805),
                         26: (-0.16805949781857868, -0.1988310412655552),
                         27: (0.03354606894183915, 0.25817133658934166),
                         28: (0.21139251213699253, 0.15195717683014895),
                         29: (-0.23142536106401948, 0.11924797706529858)}},
             # the turn by 60 degrees with sqrt(3)/2 folded: the stored
             # sqrt(3)/2 squared (one unit below 3/4) and sqrt(3)/4
             folded={"h3sq": (0.7499999999999999, 0.8660254037844386 ** 2),
                     "h3half": (0.4330127018922193, math.sqrt(3) / 4)}),
}

# 47: the level-47 kernel; its halves are nested 23-point transforms on the
# 23-point row's constants.
RADER[47] = dict(g=5, inv=0.021739130434782608, mid=0.1490359695739357,
                 kernel={1: {1: (0.07666693363263033, -0.2880435074684761),
                             2: (-0.0088320237712863, 0.29794106172777823),
                             3: (-0.2842707357056495, -0.08964948259048165),
                             4: (0.05154770209002698, 0.29358084971028037),
                             5: (0.2629127604291154, -0.14044130913272984),
                             6: (0.15748304001523897, -0.2530730586509181),
                             7: (0.2253348149666044, 0.19511817463101316),
                             8: (-0.0646717110823977, -0.2909715633752674),
                             9: (0.24456745001673655, -0.1703926151559494),
                             10: (0.29805497904125694, 0.003179681758961217),
                             11: (-0.001021139083650161, 0.2980701900263497),
                             12: (0.2269877535073196, -0.19319275520855517),
                             13: (0.11563732379437514, -0.27472693761815065),
                             14: (0.1789658196897806, -0.23836550985857274),
                             15: (-0.14112956895447787, -0.2625439499857037),
                             16: (0.06103657603519695, -0.29175574937483584),
                             17: (-0.00967532918925448, 0.29791486856558863),
                             18: (0.2977690620997712, 0.01343378441076761),
                             19: (-0.2130217041310005, 0.20849132949956667),
                             20: (-0.19315799475712486, 0.22701733407116498),
                             21: (-0.2917498199755859, 0.061064911787258154),
                             22: (0.00763341572178016, -0.29797417987434865)}})

# 53: the 53-point kernel, within 3.2e-16 of its formula; its halves run
# 13-point transforms nested on the 26- and 13-point codelets' constants.
RADER[53] = dict(g=2, inv=0.019230769230769232, mid=0.1400021132553946,
                 kernel={1: {1: (0.11888864474491961, -0.2535110589592131),
                             2: (0.24715000912420815, 0.13160258300584007),
                             3: (0.27934484277921784, -0.019204834718356507),
                             4: (0.049641770378907955, -0.27556861486307377),
                             5: (-0.2666304705233231, -0.08550180730497196),
                             6: (0.1850908570343479, -0.21010412063116712),
                             7: (-0.2786708556034365, -0.027293242774612772),
                             8: (0.025151133819088147, -0.2788723495284528),
                             9: (-0.02027467783966687, -0.2792692326454941),
                             10: (-0.1406019888233496, -0.2421434442697634),
                             11: (0.15489151598012785, -0.23326162380743873),
                             12: (0.20532068893261132, -0.19038324915848862),
                             13: (-0.03883692555120075, 0.2772977823164762),
                             14: (0.09172503255893447, 0.26455412539963863),
                             15: (0.26033478141417454, 0.10309300873453635),
                             16: (-0.27552946855879373, -0.04985858822323424),
                             17: (0.27294272954157844, -0.0624870646958082),
                             18: (0.25193814696017813, -0.12218648440059574),
                             19: (-0.26661085340441354, -0.08556295758606959),
                             20: (0.005568976607062903, -0.2799488406181661),
                             21: (0.10175361370042747, 0.2608612063201609),
                             22: (0.17875918651855413, -0.21551686731931224),
                             23: (-0.2795810907749542, -0.01538767510029226),
                             24: (0.04799540743714214, 0.27586012348443534),
                             25: (0.08072191645791531, 0.26811627900458895)}})

# 59: the pairs t = 1, 2, 3, 4, 14, 28, Re K_20 and Im K_24 as stated, the
# others the doubles nearest their formulas; its halves are nested 29-point
# transforms on the 29-point row's constants.
RADER[59] = dict(g=2, inv=0.017241379310344827, mid=0.13243354737704496,
                 kernel={1: {1: (0.2644507481861327, 0.014845190038075134),
                             2: (0.2611422483574161, 0.04426402609688462),
                             3: (0.08505303139228909, -0.25083970924567406),
                             4: (-0.015691052751184438, -0.2644019076085336),
                             5: (-0.26386145948235246, 0.02305879622432487),
                             6: (0.06754835352935287, -0.2561089569283855),
                             7: (0.08001273571676054, -0.25249265337152266),
                             8: (0.238593595389464, -0.11501162603233117),
                             9: (0.2570603151186636, 0.0638323763819381),
                             10: (0.11074515450157817, -0.240603592321257),
                             11: (-0.15288063964143453, 0.21629167322460174),
                             12: (-0.24939428176067635, -0.08920241088977601),
                             13: (-0.2374982361930323, 0.11725683642615767),
                             14: (-0.1332943138676971, -0.2288825108522094),
                             15: (0.02394684976343933, 0.26378234639543136),
                             16: (0.23880474209212857, 0.11457256668934328),
                             17: (-0.1612612423114406, -0.210117561407044),
                             18: (0.23429573625085479, 0.12353172004850395),
                             19: (0.11676103224202658, -0.2377423799688404),
                             20: (-0.154106297692529, -0.21542011720118803),
                             21: (-0.2309299428168255, -0.1297148387582923),
                             22: (0.20555395406945343, -0.1670393661682332),
                             23: (0.26033742546207705, 0.0487750221655463),
                             24: (-0.26473942475012313, 0.008222825940389228),
                             25: (-0.12154489634858227, -0.23533256479944387),
                             26: (0.2214129800967289, -0.14536461098959946),
                             27: (0.05421421718259892, 0.25925932295435405),
                             28: (0.2507047860557156, -0.08544991592874651)}})

RADER_LENGTHS = {p: dict(method="rader") for p in RADER}

# The Rader transforms nested in the halves of a larger one (11 in 23), in
# the form of RADER; no codelet of their own.
RADER_INNER = {
    11: dict(g=2, inv=0.1, mid=0.33166247903554,
             kernel={1: {1: (0.6352132971504781, -0.19106037559687392),
                         2: (0.5272211128649671, -0.4025393125514895),
                         3: (-0.4262349587304204, -0.5082556049431005),
                         4: (0.4140324199662142, -0.5182443007085755)},
                     # the multiplier 2, nested in the halves of the 47-point codelet
                     2: {1: (0.6262008235209834, 0.2187979173155959),
                         2: (0.5457579199356125, 0.37702558643619083),
                         3: (0.6150936508690752, -0.24831391555962468),
                         4: (-0.03034290693372619, 0.6626305969383025)}}),
}

# 23: the inner transform's 11-point cosine sum C_5 from y_0 and the pairs 1,
# 3, 5, joined to the pairs 2 and 4.
# The fused build forms no F' of the nested blocks: both its terms are
# fused into E'_0 +- F' in turn.
RADER_LENGTHS[23].update(site={"cos_tree": {5: "(((x+0)+2)+4)+(1+3)"}},
                         site_avx2={"cos_tree": {5: "(((x+0)+2)+4)+(1+3)"}, "split_f": True})

# 29: the groupings of the halves' 7-point blocks in the builds without
# fused operations (pair orders by u and v; c+/c- the cosine half's even
# and odd r, s+/s- the sine half's); the fused build chains every sum.
_S29 = {"c+": {"pair_order": [2, 1, 3], "sin_tree": {3: "0+(1+2)"}},
        "c-": {"pair_order": [2, 1, 3], "cos_tree": {0: "(x+(0+1))+2", 1: "(x+0)+(1+2)"}, "sin_tree": {3: "0+(1+2)"}},
        "s+": {"pair_order": [1, 3, 2], "cos_tree": {0: "(x+0)+(1+2)", 2: "(x+(0+1))+2"}, "sin_tree": {1: "0+(1+2)"}},
        "s-": {"pair_order": [1, 3, 2], "cos_tree": {0: "((x+0)+1)+2", 1: "(x+(0+1))+2", 3: "(x+0)+(1+2)"},
               "sin_tree": {2: "2+(0+1)", 3: "(1+0)+2"}}}
RADER_LENGTHS[29].update(
    site=_S29,
    site_bwd={"s+": dict(_S29["s+"], cos_tree={0: "x+(0+(1+2))", 2: "(x+(0+1))+2"}),
              "s-": dict(_S29["s-"], cos_tree={0: "((x+0)+1)+2", 3: "x+((1+2)+0)"},
                         sin_tree={2: "2+(0+1)", 3: "(1+2)+0"})},
    site_avx2={k: {"pair_order": v["pair_order"]} for k, v in _S29.items()},
    site_avx2_bwd={k: {"pair_order": _S29[k]["pair_order"]} for k in ("s+", "s-")})
# 37: the fused build's inner transform rotates the 9-point blocks' column
# 4, as the 36-point codelet does, and its sine half runs the 9-point
# codelet's network on the formal parts, with that codelet's site (the sum
# of the second stage's sine values takes its pending first product fused).
RADER_LENGTHS[37].update(site={"fuse_y0ab": True, "fuse_y0bb": True},
                         site_avx2={"columnsa": [4], "columnsb": [4], "sine9": {"fuse_y0b": True}})
RADER_LENGTHS[41].update(site={"winograd1": True})
# 47: the fused build's 11-point transforms in the halves of 23 take the
# multiplier 2, each F'' fused whole into E''_0 +- F''.
RADER_LENGTHS[47].update(site_avx2={"half11": 2})
# 59: its 29-point blocks of the inner transform keep the 29-point codelet's
# groupings, as in 58.
RADER_LENGTHS[59].update({k: v for k, v in RADER_LENGTHS[29].items() if k.startswith("site")})
# The fused build's inner transform is the same in both directions.  Its
# backward runs forward's odd path (the odd products and the sine half),
# its length-28 transforms operation for operation, but forms the other
# product plainly in 41 sums of two products: the difference of each of
# the 14 odd products, and the 27 of the sine half's spectrum stage (both
# sums of each of its 13 pairs, and its fold F - C_0/28).
RADER_LENGTHS[59]["site_avx2"] = dict(RADER_LENGTHS[59]["site_avx2"], inner_forward=True)
RADER_LENGTHS[59]["site_avx2_bwd"] = dict(RADER_LENGTHS[59]["site_avx2_bwd"],
                                          odd_from_forward=["odd products", "sine-half spectrum"])
RADER_LENGTHS[61].update(site={"inner": {12: (3, 4)}}, site_avx2={"inner": {12: (3, 4)}, "split_f": True})
RADER_LENGTHS[43].update(site={"inner": {14: (2, 7)}})
RADER_LENGTHS[31].update(site={"inner": {15: (3, 5)}, "fused_inputs1b": {1, 2, 3, 4}, "fuse_y01b": True})

RADER_FUSED_COUNTS = {
    23: ((82, 59, 88, 183, 11, 11), {"add": 84, "sub": 57}),
    13: ((32, 25, 27, 33, 6, 6), {"add": 33, "sub": 24}),
    17: ((50, 49, 44, 35, 8, 4), {}),
    19: ((59, 44, 60, 80, 9, 9), {"add": 60, "sub": 43}),
    29: ((99, 80, 85, 155, 14, 14), {}),
    31: ((113, 85, 90, 148, 15, 15), {"add": 117, "sub": 81}),
    41: ((176, 159, 133, 153, 20, 4), {}),
    43: ((165, 110, 134, 312, 21, 21), {"add": 164, "sub": 111}),
    61: ((290, 214, 191, 319, 30, 30), {"add": 286, "sub": 218}),
    37: ((150, 120, 140, 182, 18, 2), {}),
    47: ((327, 247, 356, 774, 23, 23), {"sub": 243, "mul": 354, "fma": 776}),
    59: ((403, 317, 352, 690, 29, 29), {"add": 405, "sub": 315}),
}

RADER_PLAIN_COUNTS = {
    23: (322, 242, 11, 11),
    13: (90, 41, 6, 6),
    17: (134, 56, 8, 4),
    19: (182, 108, 9, 9),
    29: (334, 210, 14, 14),
    31: (346, 192, 15, 15),
    37: (448, 256, 18, 2),
    47: (1338, 1058, 23, 23),
    59: (1410, 978, 29, 29),
    41: (488, 226, 20, 4),
    43: (586, 377, 21, 21),
    61: (822, 417, 30, 30),
}

RADER_SPLIT_COUNTS = {
    23: ((158, 164), (159, 163)),
    13: ((45, 45), (45, 45)),
    17: ((67, 67), (67, 67)),
    19: ((91, 91), (91, 91)),
    29: ((171, 163), (172, 162)),
    31: ((180, 166), (183, 163)),
    61: ((429, 393), (430, 392)),
}

# Where a stated count cannot be met (c2c_lengths.CORRECTED).  19 fused: the
# stated counts have one addition (backward) or subtraction (forward) more
# than the network, which forms each sum once; an operation repeated on the
# same operands changes no result bit.
#
# 23, 29, 31, 41 and 61: every total is met (additive operations, products, fused
# operations), but additions and subtractions trade places.  Which of the
# two a sum is follows from the sign each value is carried with; the
# network carries every value as its builder's rule gives (a product-sum
# positive where it can be), the stated splits follow sign choices of their
# own, value by value, which change no result bit.
#
# 37 fused: the multiplications and fused operations are met (140, 182;
# RADER_MET_AS_STATED).  Stage by stage: the 36-point body 134 additive, 30
# multiplications, 64 fused (the 36-point codelet's own less its 15
# assembled pairs, its two swap-first pairs' four fused operations turned
# into the products I_12, I_6); D, E_0, F and the 17 pairs 1, 35, 35; the
# cosine half 49, 8, 33 (F formed once, the addend of F - U_6/2, and fused
# again into F + U_6); the sine half the 9-point codelet's body (17, 7, 17)
# on both formal parts and 12 joins: 46, 14, 34; the turned output pairs
# 36, 16, 16; the scale 37: 266, 140, 182.  The stated 270 (269 backward)
# additive operations are four (three) more sums than these stages have,
# and every stage has its own codelet's count; the forward's one more is
# the one the stated 36-point forward has over its backward.
#
# 47 fused, stage by stage in additive operations, multiplications and
# fused operations: an 11-point half block 33, 16, 35 (two 5-point blocks
# 12, 4, 12; W_0 and E''_0 1, 0, 1; E''_0 +- F'' 0, 0, 2; G'' 0, 8, 8; the
# 2-point step 8, 0, 0; two inverse 5-point blocks 12, 4, 12); a 23-point
# block 53, 31, 111 besides its two 11-point halves (a column block's 22
# butterflies and D', a half block's D' and 22 last sums; two 11-point
# blocks 30, 10, 90; E', F', G' 0, 21, 21); level 47 93, 92, 45 (the 46
# butterflies, D and the 46 output sums; F, G and the scale 1, 44, 47; E_0
# and G 1, 44): 569, 344, 769.  The stated 574, 356, 774 need 1083
# products (multiplications less the scale, plus fused operations) where
# these stages can form at most 1071 (this build forms 1066), so the stages
# bind; and the stated backward 570, 354, 776 has totals other than
# forward's, where both directions run one network up to signs and the
# order of a chain's terms, which change no count.
#
# 59 fused: every total is met (720 additive operations, 352
# multiplications, 690 fused operations); additions and subtractions trade
# places as at 29, whose blocks it runs, and the backward, which runs
# forward's odd path, has forward's split.
#
# 43 fused: the stated counts have one additive operation more (587) than
# the network, which forms each sum once, with the same products and fused
# operations; the builds without fused operations are stated with the
# network's 586.
RADER_CORRECTED = {
    (19, True): {"sub": 43},
    (19, False): {"add": 59},
    (23, True): {"add": 84, "sub": 57},
    (29, True): {"add": 97, "sub": 82},
    (31, False): {"add": 113, "sub": 85},
    (37, True): {"add": 144, "sub": 122},
    (37, False): {"add": 143, "sub": 123},
    (47, True): {"add": 318, "sub": 251, "mul": 344, "fma": 769},
    (47, False): {"add": 321, "sub": 248, "mul": 344, "fma": 769},
    (41, True): {"add": 177, "sub": 158},
    (41, False): {"add": 177, "sub": 158},
    (43, True): {"add": 158, "sub": 116},
    (43, False): {"add": 160, "sub": 114},
    (59, True): {"add": 382, "sub": 338},
    (59, False): {"add": 382, "sub": 338},
    (61, True): {"add": 273, "sub": 231},
    (61, False): {"add": 278, "sub": 226},
}

# Stated counts no correction may stand on (c2c_lengths.expected_counts).
RADER_MET_AS_STATED = {37: ("mul", "fma")}

# The sums of two products whose plain product a build's backward codelet
# takes other than its forward one, by stage (c2c_choices.py); every other
# sum of two products is formed as forward forms it.
RADER_OTHER_PRODUCTS = {("avx2", 59): {"odd products": 14, "sine-half spectrum": 27}}

# The same for the builds that state additions and subtractions apart:
# (suffix, N, forward) -> (add, sub) the network has.
RADER_SPLIT_CORRECTED = {
    ("avx", 23, True): (168, 154),
    ("avx", 23, False): (170, 152),
    ("avx", 29, True): (163, 171),
    ("avx", 29, False): (166, 168),
    ("avx", 31, True): (181, 165),
    ("avx", 61, True): (423, 399),
    ("avx", 61, False): (423, 399),
}

# Lengths whose backward codelet is not promised to mirror the forward one
# bit for bit (their halves group a few sums apart per direction).
RADER_MIRROR_INEXACT = {23, 29, 31, 43, 47, 59, 61}

# 53: the stated counts.  Fused: every total is met, but additions and
# subtractions trade places (as at 23, 29, 31, 41 and 61: which of the two a
# sum is follows from the signs its values are carried with).  Its fused
# codelets form the plain product of some kernel pairs from the other term
# per direction, so they are not promised to mirror each other; the builds
# without fused operations are.
RADER_FUSED_COUNTS[53] = ((303, 256, 243, 349, 26, 2), {"add": 305, "sub": 254})
RADER_PLAIN_COUNTS[53] = (908, 488, 26, 2)
RADER_SPLIT_COUNTS[53] = ((454, 454), (454, 454))
RADER_CORRECTED[(53, True)] = {"add": 296, "sub": 263}
RADER_CORRECTED[(53, False)] = {"add": 298, "sub": 261}
# The fused 37 is not promised either: the turns of its sine half's 9-point
# network start from the product its carried signs give per direction.
RADER_MIRROR_INEXACT_BY_BUILD = {"avx2": {37, 53}}
