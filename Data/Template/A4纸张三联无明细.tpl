<?xml version="1.0" encoding="UTF-8"?>
<report version="1" parts="one-sheet">
  <page width="210" height="297" orientation="portrait" margin-left="8" margin-top="5" margin-right="8" margin-bottom="4" offset-x="0" offset-y="0"/>
  <band type="report-header" height="288">
    <picture name="PicLogo1" x="0" y="0" width="26" height="15"/>
    <picture name="picQRCode1" x="171" y="0" width="15" height="15"/>
    <text name="txtTitle1" x="28" y="0.81" width="141" height="10.39" font="AR PL UMing CN" size="19" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true">[s.ReceiptTitle]</text>
    <line name="lnTitleA1" x="58.28" y="11.49" width="80.44" height="0" line-width="0.45" line-color="#1f3a68"/>
    <line name="lnTitleB1" x="58.28" y="11.97" width="80.44" height="0" line-color="#1f3a68"/>
    <text name="txtDate1" x="28" y="12.71" width="70.5" height="5.29" size="8" color="#1f3a68" valign="bottom">开票日期：[d.mReceiptDate:yyyy-MM-dd]</text>
    <text name="txtReceiptNO1" x="98.5" y="12.71" width="70.5" height="5.29" size="10" bold="true" color="#c00000" align="right" valign="bottom">No. [d.mReceiptNO]</text>
    <text name="lblRoomNo1" x="0" y="20" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房号</text>
    <text name="txtRoomNo1" x="15" y="20" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mRoomNo]</text>
    <text name="lblPrice1" x="46.5" y="20" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房价</text>
    <text name="txtPrice1" x="61.5" y="20" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mPrice:0.00] 元/晚</text>
    <text name="lblDays1" x="93" y="20" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">天数</text>
    <text name="txtDays1" x="108" y="20" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mDays:0.##] 晚</text>
    <text name="lblCharge1" x="139.5" y="20" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房费</text>
    <text name="txtCharge1" x="154.5" y="20" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mCharge:0.00] 元</text>
    <text name="lblCheckIn1" x="0" y="28.5" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">入住时间</text>
    <text name="txtCheckIn1" x="15" y="28.5" width="78" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mCheckIn:yyyy-MM-dd HH:mm]</text>
    <text name="lblCheckOut1" x="93" y="28.5" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">退房时间</text>
    <text name="txtCheckOut1" x="108" y="28.5" width="78" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mCheckOut:yyyy-MM-dd HH:mm]</text>
    <text name="lblDeposit1" x="0" y="37" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">押金</text>
    <text name="txtDeposit1" x="15" y="37" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mDeposit:0.00]</text>
    <text name="lblDepositBig1" x="46.5" y="37" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">押金大写</text>
    <text name="txtDepositBig1" x="61.5" y="37" width="70.5" height="8.5" font="AR PL UMing CN" size="10" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mDepositBig]</text>
    <text name="lblTotal1" x="0" y="45.5" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">合计</text>
    <text name="txtTotal1" x="15" y="45.5" width="31.5" height="8.5" size="9.5" bold="true" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">¥[d.mTotal:0.00]</text>
    <text name="lblTotalBig1" x="46.5" y="45.5" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">合计大写</text>
    <text name="txtTotalBig1" x="61.5" y="45.5" width="70.5" height="8.5" font="AR PL UMing CN" size="10" bold="true" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mTotalBig]</text>
    <text name="lblPlace91" x="132" y="37" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">佰</text>
    <text name="txtTotalBig91" x="132" y="45.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig9]</text>
    <text name="lblPlace81" x="138" y="37" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">拾</text>
    <text name="txtTotalBig81" x="138" y="45.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig8]</text>
    <text name="lblPlace71" x="144" y="37" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">万</text>
    <text name="txtTotalBig71" x="144" y="45.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig7]</text>
    <text name="lblPlace61" x="150" y="37" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">仟</text>
    <text name="txtTotalBig61" x="150" y="45.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig6]</text>
    <text name="lblPlace51" x="156" y="37" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">佰</text>
    <text name="txtTotalBig51" x="156" y="45.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig5]</text>
    <text name="lblPlace41" x="162" y="37" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">拾</text>
    <text name="txtTotalBig41" x="162" y="45.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig4]</text>
    <text name="lblPlace31" x="168" y="37" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">元</text>
    <text name="txtTotalBig31" x="168" y="45.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig3]</text>
    <text name="lblPlace21" x="174" y="37" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">角</text>
    <text name="txtTotalBig21" x="174" y="45.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig2]</text>
    <text name="lblPlace11" x="180" y="37" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">分</text>
    <text name="txtTotalBig11" x="180" y="45.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig1]</text>
    <rectangle name="rcMoney1" x="0" y="20" width="186" height="34" line-width="0.5" line-color="#1f3a68"/>
    <text name="lblRemark1" x="0" y="56" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">备注</text>
    <text name="txtRemark1" x="15" y="56" width="124.5" height="8.5" size="9.5" valign="middle" wrap="true" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mRemark]</text>
    <text name="lblPayee1" x="139.5" y="56" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">收款人</text>
    <text name="txtPayee1" x="154.5" y="56" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mPayee]</text>
    <text name="mmLian1" x="188" y="20" width="6" height="44.5" size="9.5" bold="true" color="#1f3a68" align="center" valign="middle" vertical="true"/>
    <text name="txtGuestSign1" x="0" y="68.42" width="17.78" height="5.08" color="#1f3a68" valign="bottom">客人签字：</text>
    <line name="lnGuestSign1" x="17.78" y="73.5" width="67.22" height="0" line-color="#1f3a68"/>
    <text name="txtPayeeSign1" x="93" y="68.42" width="27.31" height="5.08" color="#1f3a68" valign="bottom">收款人（盖章）：</text>
    <line name="lnPayeeSign1" x="120.31" y="73.5" width="65.69" height="0" line-color="#1f3a68"/>
    <text name="txtBottomRemark1" x="0" y="75.5" width="186" height="14.5" size="8" color="#4d4d4d" wrap="true" shrink="true">[s.BottomRemark]</text>
    <line name="lnCut1" x="0" y="94" width="194" height="0" line-width="0.3" line-color="#808080" line-style="dash"/>
    <picture name="PicLogo2" x="0" y="99" width="26" height="15"/>
    <picture name="picQRCode2" x="171" y="99" width="15" height="15"/>
    <text name="txtTitle2" x="28" y="99.81" width="141" height="10.39" font="AR PL UMing CN" size="19" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true">[s.ReceiptTitle]</text>
    <line name="lnTitleA2" x="58.28" y="110.49" width="80.44" height="0" line-width="0.45" line-color="#1f3a68"/>
    <line name="lnTitleB2" x="58.28" y="110.97" width="80.44" height="0" line-color="#1f3a68"/>
    <text name="txtDate2" x="28" y="111.71" width="70.5" height="5.29" size="8" color="#1f3a68" valign="bottom">开票日期：[d.mReceiptDate:yyyy-MM-dd]</text>
    <text name="txtReceiptNO2" x="98.5" y="111.71" width="70.5" height="5.29" size="10" bold="true" color="#c00000" align="right" valign="bottom">No. [d.mReceiptNO]</text>
    <text name="lblRoomNo2" x="0" y="119" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房号</text>
    <text name="txtRoomNo2" x="15" y="119" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mRoomNo]</text>
    <text name="lblPrice2" x="46.5" y="119" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房价</text>
    <text name="txtPrice2" x="61.5" y="119" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mPrice:0.00] 元/晚</text>
    <text name="lblDays2" x="93" y="119" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">天数</text>
    <text name="txtDays2" x="108" y="119" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mDays:0.##] 晚</text>
    <text name="lblCharge2" x="139.5" y="119" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房费</text>
    <text name="txtCharge2" x="154.5" y="119" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mCharge:0.00] 元</text>
    <text name="lblCheckIn2" x="0" y="127.5" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">入住时间</text>
    <text name="txtCheckIn2" x="15" y="127.5" width="78" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mCheckIn:yyyy-MM-dd HH:mm]</text>
    <text name="lblCheckOut2" x="93" y="127.5" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">退房时间</text>
    <text name="txtCheckOut2" x="108" y="127.5" width="78" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mCheckOut:yyyy-MM-dd HH:mm]</text>
    <text name="lblDeposit2" x="0" y="136" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">押金</text>
    <text name="txtDeposit2" x="15" y="136" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mDeposit:0.00]</text>
    <text name="lblDepositBig2" x="46.5" y="136" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">押金大写</text>
    <text name="txtDepositBig2" x="61.5" y="136" width="70.5" height="8.5" font="AR PL UMing CN" size="10" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mDepositBig]</text>
    <text name="lblTotal2" x="0" y="144.5" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">合计</text>
    <text name="txtTotal2" x="15" y="144.5" width="31.5" height="8.5" size="9.5" bold="true" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">¥[d.mTotal:0.00]</text>
    <text name="lblTotalBig2" x="46.5" y="144.5" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">合计大写</text>
    <text name="txtTotalBig2" x="61.5" y="144.5" width="70.5" height="8.5" font="AR PL UMing CN" size="10" bold="true" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mTotalBig]</text>
    <text name="lblPlace92" x="132" y="136" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">佰</text>
    <text name="txtTotalBig92" x="132" y="144.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig9]</text>
    <text name="lblPlace82" x="138" y="136" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">拾</text>
    <text name="txtTotalBig82" x="138" y="144.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig8]</text>
    <text name="lblPlace72" x="144" y="136" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">万</text>
    <text name="txtTotalBig72" x="144" y="144.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig7]</text>
    <text name="lblPlace62" x="150" y="136" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">仟</text>
    <text name="txtTotalBig62" x="150" y="144.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig6]</text>
    <text name="lblPlace52" x="156" y="136" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">佰</text>
    <text name="txtTotalBig52" x="156" y="144.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig5]</text>
    <text name="lblPlace42" x="162" y="136" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">拾</text>
    <text name="txtTotalBig42" x="162" y="144.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig4]</text>
    <text name="lblPlace32" x="168" y="136" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">元</text>
    <text name="txtTotalBig32" x="168" y="144.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig3]</text>
    <text name="lblPlace22" x="174" y="136" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">角</text>
    <text name="txtTotalBig22" x="174" y="144.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig2]</text>
    <text name="lblPlace12" x="180" y="136" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">分</text>
    <text name="txtTotalBig12" x="180" y="144.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig1]</text>
    <rectangle name="rcMoney2" x="0" y="119" width="186" height="34" line-width="0.5" line-color="#1f3a68"/>
    <text name="lblRemark2" x="0" y="155" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">备注</text>
    <text name="txtRemark2" x="15" y="155" width="124.5" height="8.5" size="9.5" valign="middle" wrap="true" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mRemark]</text>
    <text name="lblPayee2" x="139.5" y="155" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">收款人</text>
    <text name="txtPayee2" x="154.5" y="155" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mPayee]</text>
    <text name="mmLian2" x="188" y="119" width="6" height="44.5" size="9.5" bold="true" color="#1f3a68" align="center" valign="middle" vertical="true"/>
    <text name="txtGuestSign2" x="0" y="167.42" width="17.78" height="5.08" color="#1f3a68" valign="bottom">客人签字：</text>
    <line name="lnGuestSign2" x="17.78" y="172.5" width="67.22" height="0" line-color="#1f3a68"/>
    <text name="txtPayeeSign2" x="93" y="167.42" width="27.31" height="5.08" color="#1f3a68" valign="bottom">收款人（盖章）：</text>
    <line name="lnPayeeSign2" x="120.31" y="172.5" width="65.69" height="0" line-color="#1f3a68"/>
    <text name="txtBottomRemark2" x="0" y="174.5" width="186" height="14.5" size="8" color="#4d4d4d" wrap="true" shrink="true">[s.BottomRemark]</text>
    <line name="lnCut2" x="0" y="193" width="194" height="0" line-width="0.3" line-color="#808080" line-style="dash"/>
    <picture name="PicLogo3" x="0" y="198" width="26" height="15"/>
    <picture name="picQRCode3" x="171" y="198" width="15" height="15"/>
    <text name="txtTitle3" x="28" y="198.81" width="141" height="10.39" font="AR PL UMing CN" size="19" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true">[s.ReceiptTitle]</text>
    <line name="lnTitleA3" x="58.28" y="209.49" width="80.44" height="0" line-width="0.45" line-color="#1f3a68"/>
    <line name="lnTitleB3" x="58.28" y="209.97" width="80.44" height="0" line-color="#1f3a68"/>
    <text name="txtDate3" x="28" y="210.71" width="70.5" height="5.29" size="8" color="#1f3a68" valign="bottom">开票日期：[d.mReceiptDate:yyyy-MM-dd]</text>
    <text name="txtReceiptNO3" x="98.5" y="210.71" width="70.5" height="5.29" size="10" bold="true" color="#c00000" align="right" valign="bottom">No. [d.mReceiptNO]</text>
    <text name="lblRoomNo3" x="0" y="218" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房号</text>
    <text name="txtRoomNo3" x="15" y="218" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mRoomNo]</text>
    <text name="lblPrice3" x="46.5" y="218" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房价</text>
    <text name="txtPrice3" x="61.5" y="218" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mPrice:0.00] 元/晚</text>
    <text name="lblDays3" x="93" y="218" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">天数</text>
    <text name="txtDays3" x="108" y="218" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mDays:0.##] 晚</text>
    <text name="lblCharge3" x="139.5" y="218" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房费</text>
    <text name="txtCharge3" x="154.5" y="218" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mCharge:0.00] 元</text>
    <text name="lblCheckIn3" x="0" y="226.5" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">入住时间</text>
    <text name="txtCheckIn3" x="15" y="226.5" width="78" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mCheckIn:yyyy-MM-dd HH:mm]</text>
    <text name="lblCheckOut3" x="93" y="226.5" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">退房时间</text>
    <text name="txtCheckOut3" x="108" y="226.5" width="78" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mCheckOut:yyyy-MM-dd HH:mm]</text>
    <text name="lblDeposit3" x="0" y="235" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">押金</text>
    <text name="txtDeposit3" x="15" y="235" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mDeposit:0.00]</text>
    <text name="lblDepositBig3" x="46.5" y="235" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">押金大写</text>
    <text name="txtDepositBig3" x="61.5" y="235" width="70.5" height="8.5" font="AR PL UMing CN" size="10" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mDepositBig]</text>
    <text name="lblTotal3" x="0" y="243.5" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">合计</text>
    <text name="txtTotal3" x="15" y="243.5" width="31.5" height="8.5" size="9.5" bold="true" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">¥[d.mTotal:0.00]</text>
    <text name="lblTotalBig3" x="46.5" y="243.5" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">合计大写</text>
    <text name="txtTotalBig3" x="61.5" y="243.5" width="70.5" height="8.5" font="AR PL UMing CN" size="10" bold="true" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mTotalBig]</text>
    <text name="lblPlace93" x="132" y="235" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">佰</text>
    <text name="txtTotalBig93" x="132" y="243.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig9]</text>
    <text name="lblPlace83" x="138" y="235" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">拾</text>
    <text name="txtTotalBig83" x="138" y="243.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig8]</text>
    <text name="lblPlace73" x="144" y="235" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">万</text>
    <text name="txtTotalBig73" x="144" y="243.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig7]</text>
    <text name="lblPlace63" x="150" y="235" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">仟</text>
    <text name="txtTotalBig63" x="150" y="243.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig6]</text>
    <text name="lblPlace53" x="156" y="235" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">佰</text>
    <text name="txtTotalBig53" x="156" y="243.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig5]</text>
    <text name="lblPlace43" x="162" y="235" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">拾</text>
    <text name="txtTotalBig43" x="162" y="243.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig4]</text>
    <text name="lblPlace33" x="168" y="235" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">元</text>
    <text name="txtTotalBig33" x="168" y="243.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig3]</text>
    <text name="lblPlace23" x="174" y="235" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">角</text>
    <text name="txtTotalBig23" x="174" y="243.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig2]</text>
    <text name="lblPlace13" x="180" y="235" width="6" height="8.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">分</text>
    <text name="txtTotalBig13" x="180" y="243.5" width="6" height="8.5" font="AR PL UMing CN" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig1]</text>
    <rectangle name="rcMoney3" x="0" y="218" width="186" height="34" line-width="0.5" line-color="#1f3a68"/>
    <text name="lblRemark3" x="0" y="254" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">备注</text>
    <text name="txtRemark3" x="15" y="254" width="124.5" height="8.5" size="9.5" valign="middle" wrap="true" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mRemark]</text>
    <text name="lblPayee3" x="139.5" y="254" width="15" height="8.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">收款人</text>
    <text name="txtPayee3" x="154.5" y="254" width="31.5" height="8.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mPayee]</text>
    <text name="mmLian3" x="188" y="218" width="6" height="44.5" size="9.5" bold="true" color="#1f3a68" align="center" valign="middle" vertical="true"/>
    <text name="txtGuestSign3" x="0" y="266.42" width="17.78" height="5.08" color="#1f3a68" valign="bottom">客人签字：</text>
    <line name="lnGuestSign3" x="17.78" y="271.5" width="67.22" height="0" line-color="#1f3a68"/>
    <text name="txtPayeeSign3" x="93" y="266.42" width="27.31" height="5.08" color="#1f3a68" valign="bottom">收款人（盖章）：</text>
    <line name="lnPayeeSign3" x="120.31" y="271.5" width="65.69" height="0" line-color="#1f3a68"/>
    <text name="txtBottomRemark3" x="0" y="273.5" width="186" height="14.5" size="8" color="#4d4d4d" wrap="true" shrink="true">[s.BottomRemark]</text>
  </band>
</report>
